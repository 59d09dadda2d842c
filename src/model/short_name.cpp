#include "model/short_name.h"

#include <cctype>
#include <cstring>

namespace vyne {

namespace {

// Punctuation that DOS names may hold besides letters and digits.
constexpr const char* kLegalPunctuation = "!#$%&'()-@^_`{}~";

std::string padded(std::string_view text, std::size_t width) {
    std::string result{text};
    result.resize(width, ' ');
    return result;
}

enum class Wildcards { Literal, QuestionMarkMatchesAny };

bool equalPadded(std::string_view part, std::string_view typed, std::size_t width,
                 Wildcards wildcards) {
    const std::string mine = padded(part, width);
    const std::string theirs = padded(typed, width);
    for (std::size_t i = 0; i < width; ++i) {
        const bool any = wildcards == Wildcards::QuestionMarkMatchesAny && theirs[i] == '?';
        if (!any && upperCase(mine[i]) != upperCase(theirs[i])) {
            return false;
        }
    }
    return true;
}

bool allLegal(std::string_view part) {
    for (const char c : part) {
        if (!isShortNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isShortNameCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 33 || code > 126) {
        return false;
    }
    return std::isalnum(code) != 0 || std::strchr(kLegalPunctuation, c) != nullptr;
}

bool parseShortName(std::string_view hostName, ShortName& name) {
    const auto dot = hostName.find('.');
    const std::string_view base = hostName.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
    if (base.empty() || base.size() > kBaseLength || extension.size() > kExtensionLength) {
        return false;
    }
    if (dot != std::string_view::npos && extension.empty()) {
        return false;
    }
    if (!allLegal(base) || !allLegal(extension)) {
        return false;
    }
    name = ShortName{std::string{base}, std::string{extension}};
    return true;
}

bool matchesTyped(const ShortName& name, std::string_view typedBase,
                  std::string_view typedExtension) {
    return equalPadded(name.base, typedBase, kBaseLength, Wildcards::Literal) &&
           equalPadded(name.extension, typedExtension, kExtensionLength, Wildcards::Literal);
}

bool matchesPattern(const ShortName& name, std::string_view patternBase,
                    std::string_view patternExtension) {
    return equalPadded(name.base, patternBase, kBaseLength, Wildcards::QuestionMarkMatchesAny) &&
           equalPadded(name.extension, patternExtension, kExtensionLength,
                       Wildcards::QuestionMarkMatchesAny);
}

std::string listingEntry(const ShortName& name) {
    return padded(name.base, kBaseLength) + (name.extension.empty() ? ' ' : '.') +
           padded(name.extension, kExtensionLength);
}

}  // namespace vyne
