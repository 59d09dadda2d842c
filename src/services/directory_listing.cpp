#include "services/directory_listing.h"

#include <cctype>
#include <string>

#include "model/short_name.h"
#include "services/console.h"
#include "services/file_service.h"

namespace vyne {

namespace {

constexpr char kAnyCharacter = '?';
constexpr char kAnyRest = '*';
constexpr int kEntryGap = 13;  // the entry's 12 characters and one blank

struct NamePattern {
    int drive = 0;
    std::string base;       // 8 positions
    std::string extension;  // 3 positions
};

std::string partPattern(std::string_view part, std::size_t width) {
    std::string positions;
    for (const char c : part) {
        if (positions.size() == width) {
            break;
        }
        if (c == kAnyRest) {
            positions.resize(width, kAnyCharacter);
            break;
        }
        positions += c;
    }
    positions.resize(width, ' ');
    return positions;
}

NamePattern readPattern(const Text& pattern) {
    NamePattern result;
    std::string_view name = pattern;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        result.drive = std::toupper(static_cast<unsigned char>(name[0])) - 'A' + 1;
        name.remove_prefix(2);
    }
    const auto dot = name.find('.');
    result.base = partPattern(name.substr(0, dot), kBaseLength);
    result.extension =
        partPattern(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1),
                    kExtensionLength);
    return result;
}

}  // namespace

void listFiles(Console& console, FileService& files, const Text& pattern, const CallSite& site) {
    const NamePattern wanted = readPattern(pattern);
    bool any = false;
    for (const ShortName& name : files.directoryEntries(wanted.drive, site)) {
        if (!matchesPattern(name, wanted.base, wanted.extension)) {
            continue;
        }
        any = true;
        console.writeText(listingEntry(name));
        const int column = console.screen().cursorColumn - 1;
        if (column + kEntryGap < ScreenModel::kColumns) {
            console.writeCharacter(' ');
        } else {
            console.lineEnd();
        }
    }
    if (!any) {
        files.failWith(FailureCode::FileNotFound, site);
    }
    if (console.screen().cursorColumn != 1) {
        console.lineEnd();
    }
}

}  // namespace vyne
