// Arbitrary host names of one directory: every name gets a legal 8.3 name,
// no two alike without regard to case, the same whatever order the
// directory returns them in.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "model/short_name.h"
#include "model/short_name_alias.h"

namespace {

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

void checkLegal(const vyne::ShortName& name) {
    if (name.base.empty() || name.base.size() > vyne::kBaseLength ||
        name.extension.size() > vyne::kExtensionLength) {
        std::abort();
    }
    for (const char c : name.base + name.extension) {
        if (!vyne::isShortNameCharacter(c)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Names are separated by "/", which no host name can hold; names are
    // unique within a directory and never empty.
    std::set<std::string> unique;
    std::string current;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '/') {
            if (!current.empty() && current[0] != '.') {
                unique.insert(current);
            }
            current.clear();
        } else if (data[i] != 0) {
            current += static_cast<char>(data[i]);
        }
    }
    std::vector<std::string> names(unique.begin(), unique.end());
    const auto shortNames = vyne::assignShortNames(names);
    if (shortNames.size() != names.size()) {
        std::abort();
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        checkLegal(shortNames[i]);
        if (!seen.insert(upper(shortNames[i].base) + "." + upper(shortNames[i].extension)).second) {
            std::abort();
        }
        // A name that is a valid 8.3 name keeps it, unless it differs from
        // another only in case.
        vyne::ShortName own;
        if (vyne::parseShortName(names[i], own) && !(own == shortNames[i])) {
            bool caseTwin = false;
            for (const auto& other : names) {
                caseTwin = caseTwin || (other != names[i] && upper(other) == upper(names[i]));
            }
            if (!caseTwin) {
                std::abort();
            }
        }
    }
    // The same directory in reverse order gives each name the same alias.
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    const auto again = vyne::assignShortNames(reversed);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!(again[names.size() - 1 - i] == shortNames[i])) {
            std::abort();
        }
    }
    return 0;
}
