// Arbitrary keys at a line input: an accepted answer or a refusal asked
// again, never more than 255 characters, the cursor always on the grid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/console.h"
#include "services/program_end.h"
#include "support/headless_host.h"
#include "support/test_site.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    vyne::HeadlessDisplay display;
    vyne::ScriptedKeyboard keys;
    vyne::Console console(display, keys);
    const bool numeric = (data[0] & 1) != 0;
    const int row = 1 + data[1] % 25;
    if ((data[0] & 2) != 0) {
        console.setGraphicsMode();
    }
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.press(vyne::Key::extended(data[++i]));
        } else if (data[i] == 0xFF) {
            keys.pressBreak();
        } else {
            keys.press(vyne::Key::character(data[i]));
        }
    }
    keys.onWait([&console] {
        const vyne::ScreenModel& screen = console.screen();
        if (screen.cursorRow < 1 || screen.cursorRow > 25 || screen.cursorColumn < 1 ||
            screen.cursorColumn > 80) {
            std::abort();
        }
    });
    console.moveCursor(row, 1, vyne::testing::kTestSite);
    try {
        if (numeric) {
            console.readNumber("Format? ([1], 2 or 3) ");
        } else {
            const std::string answer = console.readText("File to display? ");
            if (answer.size() > 255) {
                std::abort();
            }
        }
    } catch (const vyne::ProgramEnd& end) {
        if (end.kind() != vyne::EndKind::Break) {
            std::abort();
        }
    } catch (const vyne::ScriptExhausted&) {
    }
    return 0;
}
