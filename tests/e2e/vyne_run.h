#pragma once

#include <memory>
#include <string>

#include "e2e/pty_terminal.h"
#include "support/temp_directory.h"

namespace vyne::e2e {

inline constexpr std::string_view kFilePrompt{"File to display? "};
inline constexpr std::string_view kFormatPrompt{"Format? ([1], 2 or 3) "};
inline constexpr std::string_view kHelpPrompt{"Type <Esc> to exit, or <Return> to continue..."};
inline constexpr std::string_view kPictureName{"PIC.FAX"};
inline constexpr std::string_view kPictureEntry{"PIC     .FAX"};
inline constexpr std::string_view kFirstPause{"Screen:  1 "};

inline constexpr std::string_view kUp{"\x1b[A"};
inline constexpr std::string_view kLeft{"\x1b[D"};
inline constexpr std::string_view kLeftInKeypadMode{"\x1bOD"};
inline constexpr std::string_view kEndInKeypadMode{"\x1bOF"};
inline constexpr std::string_view kDelete{"\x1b[3~"};
inline constexpr std::string_view kEscape{"\x1b"};
inline constexpr std::string_view kCtrlC{"\x03"};
inline constexpr std::string_view kBackspace{"\x7f"};

// Eight bands: "o" lights all six pixels of a column, and "Kc" with four
// parameter characters starts the next band, its selector column at x = 0
// and the band's first "o" at x = 1. So x = 1 to 23 are lit from y = 0 to
// 47: the cells of rows 1 to 6, columns 2 and 3 are lit all over, and
// nothing lies right of column 3. Ctrl-Z ends the file.
inline std::string litBlockPicture() {
    constexpr std::string_view kNextBand{"Kc1234"};
    constexpr int kBands = 8;
    constexpr std::size_t kLastLitColumn = 23;
    std::string bytes(kLastLitColumn + 1, 'o');
    for (int band = 1; band < kBands; ++band) {
        bytes += std::string{kNextBand} + std::string(kLastLitColumn, 'o');
    }
    return bytes + std::string{kNextBand} + '\x1a';
}

// A working directory holding one fax picture, and vyne started in it.
struct VyneRun {
    explicit VyneRun(Launch launch = {}) {
        directory.write(std::string{kPictureName}, litBlockPicture());
        launch.workingDirectory = directory.path();
        terminal = std::make_unique<PtyTerminal>(launch);
    }

    PtyTerminal& operator*() { return *terminal; }
    PtyTerminal* operator->() { return terminal.get(); }

    bool atFilePrompt() { return terminal->waitForText(25, 1, kFilePrompt); }

    testing::TempDirectory directory;
    std::unique_ptr<PtyTerminal> terminal;
};

// The listing of the current directory, through the help prompt: true once
// row 1 holds it and the file prompt is back on row 25.
inline bool listCurrentDirectory(VyneRun& vyne) {
    vyne->type("\r");
    if (!vyne->waitForText(25, 1, kHelpPrompt)) {
        return false;
    }
    vyne->type("x");
    return vyne->waitUntil([&] {
        return vyne->row(1).find_first_not_of(' ') != std::string::npos &&
               vyne->row(25).starts_with(kFilePrompt);
    });
}

}  // namespace vyne::e2e
