#include "model/short_name_alias.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vyne {

namespace {

constexpr char kAliasMark = '~';
constexpr char kDot = '.';
constexpr std::size_t kAliasPrefixLength = 6;

// The name as DOS compares it: without regard to case.
std::string foldedKey(const ShortName& name) {
    std::string key = name.base + kDot + name.extension;
    std::transform(key.begin(), key.end(), key.begin(), upperCase);
    return key;
}

std::string legalUpperCase(std::string_view part, std::size_t limit) {
    std::string kept;
    for (const char c : part) {
        if (kept.size() == limit) {
            break;
        }
        if (isShortNameCharacter(c)) {
            kept += upperCase(c);
        }
    }
    return kept;
}

// What an alias is made of besides its number: the legal characters of the
// name before its last dot, and those of its last extension.
struct AliasBasis {
    std::string prefix;
    std::string extension;

    std::string key() const { return prefix + kDot + extension; }
};

AliasBasis basisOf(std::string_view hostName) {
    const auto dot = hostName.rfind(kDot);
    const std::string_view stem = hostName.substr(0, dot);
    const std::string_view last =
        dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
    return {legalUpperCase(stem, kAliasPrefixLength), legalUpperCase(last, kExtensionLength)};
}

// The prefix gives way to a number of more digits, so that the name part
// stays within 8 characters (LONGFI~9, then LONGF~10).
ShortName aliasOf(const AliasBasis& basis, std::size_t number) {
    const std::string tail = kAliasMark + std::to_string(number);
    const std::size_t room = kBaseLength - std::min(tail.size(), kBaseLength);
    return {basis.prefix.substr(0, room) + tail, basis.extension};
}

}  // namespace

std::vector<ShortName> assignShortNames(const std::vector<std::string>& hostNames) {
    std::vector<std::size_t> sorted(hostNames.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::sort(sorted.begin(), sorted.end(),
              [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });

    std::vector<ShortName> names(hostNames.size());
    std::unordered_set<std::string> taken;
    std::vector<std::size_t> needingAlias;
    // Valid names are settled first, so that no alias can take one. Of two
    // valid names that differ only in case, the later one gets an alias.
    for (const std::size_t index : sorted) {
        ShortName name;
        if (parseShortName(hostNames[index], name) && taken.insert(foldedKey(name)).second) {
            names[index] = std::move(name);
        } else {
            needingAlias.push_back(index);
        }
    }

    // A candidate once found taken stays taken, so each basis resumes its
    // numbering where it stopped.
    std::unordered_map<std::string, std::size_t> nextNumber;
    for (const std::size_t index : needingAlias) {
        const AliasBasis basis = basisOf(hostNames[index]);
        std::size_t& number = nextNumber.try_emplace(basis.key(), 1).first->second;
        ShortName alias = aliasOf(basis, number++);
        while (!taken.insert(foldedKey(alias)).second) {
            alias = aliasOf(basis, number++);
        }
        names[index] = std::move(alias);
    }

    return names;
}

}  // namespace vyne
