#include "tools/output/page_pattern.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "tools/output/output_names.h"

namespace vyne::tools {

namespace {

constexpr char kPercent = '%';
constexpr char kConversion = 'd';

}  // namespace

std::optional<PagePattern> PagePattern::parse(std::string_view pattern) {
    PagePattern result;
    bool converted = false;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        std::string& literal = converted ? result.after_ : result.before_;
        if (pattern[at] != kPercent) {
            literal += pattern[at];
            continue;
        }
        ++at;
        if (at < pattern.size() && pattern[at] == kPercent) {
            literal += kPercent;
            continue;
        }
        if (converted) {
            return std::nullopt;
        }
        for (; at < pattern.size(); ++at) {
            const char flag = pattern[at];
            if (flag == '-') {
                result.leftAligned_ = true;
            } else if (flag == '0') {
                result.zeroPadded_ = true;
            } else if (flag == '+') {
                result.sign_ = '+';
            } else if (flag == ' ') {
                result.sign_ = result.sign_ == '+' ? '+' : ' ';
            } else {
                break;
            }
        }
        for (; at < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[at])); ++at) {
            result.width_ = result.width_ * 10 + (pattern[at] - '0');
            if (result.width_ > kMaxWidth) {
                return std::nullopt;
            }
        }
        if (at == pattern.size() || pattern[at] != kConversion) {
            return std::nullopt;
        }
        converted = true;
    }
    if (!converted) {
        return std::nullopt;
    }
    return result;
}

// As printf would print it; "-" outranks "0", and "+" outranks " ".
std::string PagePattern::nameOf(std::uint64_t page) const {
    const std::string sign = sign_ == '\0' ? std::string() : std::string(1, sign_);
    const std::string digits = std::to_string(page);
    const std::size_t used = sign.size() + digits.size();
    const auto width = static_cast<std::size_t>(width_);
    const std::size_t padding = width > used ? width - used : 0;
    std::string field;
    if (leftAligned_) {
        field = sign + digits + std::string(padding, ' ');
    } else if (zeroPadded_) {
        field = sign + std::string(padding, '0') + digits;
    } else {
        field = std::string(padding, ' ') + sign + digits;
    }
    return before_ + field + after_;
}

std::optional<std::string> PagePattern::directory() const {
    if (after_.find('/') != std::string::npos) {
        return std::nullopt;
    }
    return directoryPartOf(before_);
}

std::optional<std::uint64_t> PagePattern::pageNamed(std::string_view entry) const {
    const std::string prefix = namePartOf(before_);
    if (entry.size() < prefix.size() + after_.size() || entry.substr(0, prefix.size()) != prefix ||
        entry.substr(entry.size() - after_.size()) != after_) {
        return std::nullopt;
    }
    std::string_view field =
        entry.substr(prefix.size(), entry.size() - prefix.size() - after_.size());
    // The padding and the sign that nameOf puts around the digits.
    field.remove_prefix(std::min(field.find_first_not_of(" +"), field.size()));
    field.remove_suffix(field.size() - std::min(field.find_last_not_of(' ') + 1, field.size()));
    std::uint64_t page = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), page);
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        namePartOf(nameOf(page)) != entry) {
        return std::nullopt;
    }
    return page;
}

}  // namespace vyne::tools
