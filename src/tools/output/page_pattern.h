#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vyne::tools {

// A file name pattern with one printf-style %d conversion for the page
// number: optional flags from "-+ 0", an optional width, then "d"; "%%"
// stands for a percent sign, and no other conversion is allowed.
class PagePattern {
public:
    static constexpr int kMaxWidth = 255;

    // None when the pattern does not hold exactly one such conversion.
    static std::optional<PagePattern> parse(std::string_view pattern);

    std::string nameOf(std::uint64_t page) const;

    // The directory of every page file, as directoryPartOf gives it, when
    // the number stands in the last part of the name; none when it stands
    // in a directory's.
    std::optional<std::string> directory() const;
    // The page whose file has the name entry in that directory; none when
    // no page's has.
    std::optional<std::uint64_t> pageNamed(std::string_view entry) const;

private:
    std::string before_;
    std::string after_;
    bool leftAligned_ = false;
    bool zeroPadded_ = false;
    char sign_ = '\0';
    int width_ = 0;
};

}  // namespace vyne::tools
