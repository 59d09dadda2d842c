#pragma once

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "host/drives.h"
#include "services/console.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "support/headless_host.h"
#include "support/temp_directory.h"

namespace vyne::testing {

// The viewer's services on the headless host, over a temporary directory
// that stands for the current drive.
struct ViewerHarness {
    TempDirectory directory;
    host::Drives drives{directory.string()};
    HeadlessDisplay display;
    ScriptedKeyboard keys;
    Console console{display, keys};
    // Descriptors open before the file service opened any file.
    long descriptorsAtStart = openDescriptors();
    std::optional<FileService> service{std::in_place, console, drives};
    FileService& files = *service;

    const ScreenModel& screen() const { return console.screen(); }
    std::string row(int number) const { return screen().rowText(number); }
    // The cursor as row and column, from 1.
    std::pair<int, int> cursor() const { return {screen().cursorRow, screen().cursorColumn}; }

    // Ends the file service, as the program's end does once a failure has
    // unwound, and tells whether every host file it opened is closed then.
    bool closesEveryFileAtTheEnd() {
        service.reset();
        return openDescriptors() == descriptorsAtStart;
    }

    static long openDescriptors() {
        const std::filesystem::directory_iterator entries("/proc/self/fd");
        return std::distance(begin(entries), end(entries));
    }

    // Runs work and returns how the program ended, if it did.
    template <class Work>
    std::optional<ProgramEnd> runUntilEnd(Work&& work) {
        try {
            work();
        } catch (const ProgramEnd& end) {
            return end;
        }
        return std::nullopt;
    }
};

// A row of the grid as it should read: text from a column on, blanks elsewhere.
inline std::string rowWith(const std::string& text, int column = 1) {
    std::string row(ScreenModel::kColumns, ' ');
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

}  // namespace vyne::testing
