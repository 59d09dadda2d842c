#include "tools/output/page_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vyne::tools {
namespace {

struct NameCase {
    std::string pattern;
    std::uint64_t page;
    std::string name;  // as printf prints it
};

TEST(PagePattern, NamesPagesAsPrintfWould) {
    for (const NameCase& c : {
             NameCase{"page-%d.png", 7, "page-7.png"},
             NameCase{"page-%03d.png", 7, "page-007.png"},
             NameCase{"page-%3d.png", 7, "page-  7.png"},
             NameCase{"page-%-3d.png", 7, "page-7  .png"},
             NameCase{"page-%-03d.png", 7, "page-7  .png"},
             NameCase{"page-%+d.png", 7, "page-+7.png"},
             NameCase{"page-% d.png", 7, "page- 7.png"},
             NameCase{"page-%+ 04d.png", 7, "page-+007.png"},
             NameCase{"page-%02d.png", 1234, "page-1234.png"},
             NameCase{"100%%-%d.pbm", 2, "100%-2.pbm"},
             NameCase{"%d%%.pbm", 12, "12%.pbm"},
         }) {
        const std::optional<PagePattern> pattern = PagePattern::parse(c.pattern);
        ASSERT_TRUE(pattern.has_value()) << c.pattern;
        EXPECT_EQ(pattern->nameOf(c.page), c.name) << c.pattern;
    }
}

TEST(PagePattern, RefusesAnythingButOneNumberConversion) {
    for (const char* text :
         {"page.png", "%%d.png", "%d%d.png", "%s.png", "%i.png", "%u.png", "%.3d.png", "%ld.png",
          "%#d.png", "%*d.png", "page%", "%5", "%d%.png", "%1000d.png"}) {
        EXPECT_FALSE(PagePattern::parse(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace vyne::tools
