// The viewer in a web page: the same dialogue as on the terminal and in the
// window, on the page's canvas, keyboard and drive. The program never ends
// while the page is open: after each end the page offers to start again.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/web/browser_page.h"
#include "host/web/page_pump.h"
#include "host/web/page_session.h"
#include "model/screen_model.h"
#include "services/console.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "viewer/main_loop.h"

namespace {

// The file prompt as the main loop writes it.
constexpr std::string_view kFilePrompt = "File to display? ";
// A line of input runs on over rows below its prompt: at most 255
// characters, so the prompt stands on the cursor's row or one of the three
// above it.
constexpr int kRowsOfALine = 4;

// Whether the dialogue waits for a line at the file prompt, where nothing is
// open and leaving it loses nothing.
bool atFilePrompt(const vyne::ScreenModel& screen) {
    if (!screen.cursorVisible) {
        return false;
    }
    for (int row = screen.cursorRow; row > 0 && row > screen.cursorRow - kRowsOfALine; --row) {
        if (screen.rowText(row).starts_with(kFilePrompt)) {
            return true;
        }
    }
    return false;
}

// While it lives, a file dropped alone on the page at the file prompt of
// the console's dialogue leaves the dialogue (OpenDropped) to be opened.
class DroppedFileOpening {
public:
    DroppedFileOpening(vyne::web::PageSession& session, const vyne::Console& console)
        : session_(session) {
        session_.setDropOpener([&console] { return atFilePrompt(console.screen()); });
    }
    ~DroppedFileOpening() { session_.setDropOpener({}); }
    DroppedFileOpening(const DroppedFileOpening&) = delete;
    DroppedFileOpening& operator=(const DroppedFileOpening&) = delete;

private:
    vyne::web::PageSession& session_;
};

// Runs the dialogue until the program ends, with a file to open at once if
// one is given.
vyne::ProgramEnd runDialogue(vyne::web::PageSession& session,
                             const std::optional<std::string>& startFile) {
    vyne::Console console(session.display(), session.keyboard());
    vyne::FileService files(console, session.drive());
    const DroppedFileOpening opening(session, console);
    try {
        vyne::MainLoop(console, files, startFile).run();
    } catch (const vyne::ProgramEnd& end) {
        return end;
    }
}

}  // namespace

int main() {
    const std::unique_ptr<vyne::web::Page> page = vyne::web::openBrowserPage();
    vyne::web::PageSession session(*page);
    std::optional<std::string> startFile = session.addressFile();
    for (;;) {
        try {
            const vyne::ProgramEnd end = runDialogue(session, startFile);
            startFile.reset();
            session.holdEnded(end.report());
        } catch (const vyne::web::OpenDropped& dropped) {
            startFile = dropped.name();
        }
    }
}
