// The dialogue on the terminal's display in each of its drawings, keys from
// a script: what the terminal is sent at the screens where the viewer waits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/drives.h"
#include "host/terminal/terminal_display.h"
#include "services/console.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "support/headless_host.h"
#include "support/temp_directory.h"
#include "viewer/main_loop.h"

namespace vyne::host {
namespace {

constexpr std::string_view kEraseDisplay{"\x1b[2J"};

// The characters the bytes put on the screen: everything outside control
// sequences (CSI, and the strings of DCS, OSC and APC up to their
// terminator).
std::string shownCharacters(std::string_view bytes) {
    std::string shown;
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] != '\x1b' || at + 1 == bytes.size()) {
            shown += bytes[at++];
            continue;
        }
        const char introducer = bytes[at + 1];
        at += 2;
        if (introducer == '[') {
            while (at < bytes.size() && (bytes[at] < 0x40 || bytes[at] > 0x7e)) {
                ++at;
            }
            ++at;
        } else if (introducer == 'P' || introducer == ']' || introducer == '_') {
            while (at < bytes.size() && bytes[at] != '\a' &&
                   !(bytes[at] == '\x1b' && at + 1 < bytes.size() && bytes[at + 1] == '\\')) {
                ++at;
            }
            at += at < bytes.size() && bytes[at] == '\a' ? 1 : 2;
        }
    }
    return shown;
}

struct Drawing {
    const char* name;
    std::function<std::unique_ptr<PageRenderer>()> make;
};

void PrintTo(const Drawing& drawing, std::ostream* out) { *out << drawing.name; }

class TerminalDialogue : public ::testing::TestWithParam<Drawing> {
protected:
    // Runs the dialogue until the script runs out; the bytes sent between
    // one wait for a key and the next, one entry a wait.
    std::vector<std::string> sentAtEachWait() {
        keys.onWait([this] {
            waits.push_back(sent);
            sent.clear();
            firstRows.push_back(console.screen().rowText(1));
        });
        try {
            MainLoop(console, files).run();
        } catch (const ScriptExhausted&) {
        } catch (const ProgramEnd&) {
        }
        return waits;
    }

    std::string sent;
    std::vector<std::string> waits;
    // Row 1 of the screen at each wait.
    std::vector<std::string> firstRows;
    TerminalDisplay display{[this](std::string_view bytes) { sent += bytes; }, Charset::Utf8,
                            GetParam().make(), CellPixels{8, 16}, WindowSize{25, 80, 0, 0}};
    ScriptedKeyboard keys;
    Console console{display, keys};
    testing::TempDirectory directory;
    Drives drives{directory.string()};
    FileService files{console, drives};
};

// KYBD: at the file prompt, Return at "Format?": the screen is cleared
// before the decoder waits for the first key, and nothing of the format
// prompt comes back.
TEST_P(TerminalDialogue, TheScreenIsClearedBeforeTheKeyboardIsRead) {
    keys.type("KYBD:\r").type("\r");
    const std::vector<std::string> sent = sentAtEachWait();

    // Six keys of the name, the format's Return, then the decoder's wait.
    ASSERT_EQ(sent.size(), 8U);
    ASSERT_TRUE(firstRows[6].starts_with("Format? ([1], 2 or 3) ")) << firstRows[6];
    ASSERT_FALSE(sent[6].empty()) << "the format prompt was drawn";
    const std::string& atTheDecodersWait = sent[7];
    const std::size_t erased = atTheDecodersWait.rfind(kEraseDisplay);
    ASSERT_NE(erased, std::string::npos) << "the screen is cleared";
    const std::string afterTheClear = atTheDecodersWait.substr(erased);
    const std::string shown = shownCharacters(afterTheClear);
    EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos)
        << "drawn after the clear: " << shown.substr(shown.find_first_not_of(' '), 40);
    for (const std::string_view image : {"\x1bP", "\x1b_", "\x1b]"}) {
        EXPECT_EQ(afterTheClear.find(image), std::string::npos) << "an image after the clear";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, TerminalDialogue,
    ::testing::Values(
        Drawing{"symbols", [] { return makeSymbolsRenderer(Charset::Utf8); }},
        Drawing{"kitty", [] { return makePixelRenderer(makeKittyProtocol(), Charset::Utf8); }},
        Drawing{"sixel", [] { return makePixelRenderer(makeSixelProtocol(), Charset::Utf8); }},
        Drawing{"iterm2", [] { return makePixelRenderer(makeItermProtocol(), Charset::Utf8); }}),
    [](const ::testing::TestParamInfo<Drawing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::host
