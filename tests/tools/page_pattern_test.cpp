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

struct EntryCase {
    std::string pattern;
    std::string entry;  // a name in the pattern's directory
    std::optional<std::uint64_t> page;
};

// A name found in the directory is told as the page whose file it would
// be, or as no page's: only the name that the page number prints exactly.
TEST(PagePattern, TellsWhichPageANameInItsDirectoryIs) {
    for (const EntryCase& c : {
             EntryCase{"page-%d.png", "page-7.png", 7},
             EntryCase{"out/page-%d.png", "page-7.png", 7},
             EntryCase{"page-%03d.png", "page-007.png", 7},
             EntryCase{"page-%03d.png", "page-7.png", std::nullopt},
             EntryCase{"page-%03d.png", "page-1234.png", 1234},
             EntryCase{"page-%3d.png", "page-  7.png", 7},
             EntryCase{"page-%-3d.png", "page-7  .png", 7},
             EntryCase{"page-%+d.png", "page-+7.png", 7},
             EntryCase{"page-%+d.png", "page-7.png", std::nullopt},
             EntryCase{"page-% d.png", "page- 7.png", 7},
             EntryCase{"100%%-%d.pbm", "100%-2.pbm", 2},
             EntryCase{"page-%d.png", "page-.png", std::nullopt},
             EntryCase{"page-%d.png", "page-7.pbm", std::nullopt},
             EntryCase{"page-%d.png", "page-x.png", std::nullopt},
             EntryCase{"page-%d.png", "page-99999999999999999999.png", std::nullopt},
             EntryCase{"page-%d.png", "other-7.png", std::nullopt},
         }) {
        const std::optional<PagePattern> pattern = PagePattern::parse(c.pattern);
        ASSERT_TRUE(pattern.has_value()) << c.pattern;
        EXPECT_EQ(pattern->pageNamed(c.entry), c.page) << c.pattern << " " << c.entry;
    }
}

// The pages share the directory of the pattern's start, unless the number
// names a directory of its own.
TEST(PagePattern, TellsTheDirectoryOfItsPages) {
    EXPECT_EQ(PagePattern::parse("page-%d.png")->directory(), "");
    EXPECT_EQ(PagePattern::parse("out/page-%d.png")->directory(), "out");
    EXPECT_EQ(PagePattern::parse("/page-%d.png")->directory(), "/");
    EXPECT_EQ(PagePattern::parse("out/%d.png")->directory(), "out");
    EXPECT_EQ(PagePattern::parse("out/%d/page.png")->directory(), std::nullopt);
}

}  // namespace
}  // namespace vyne::tools
