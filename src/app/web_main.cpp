// The viewer in a web page: the same dialogue as on the terminal and in the
// window, on the page's canvas, keyboard and drive. The program never ends
// while the page is open: after each end, and after a fault that stops the
// dialogue (memory that runs out), the page offers to start again, the files
// put in still there.
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "host/web/page_session.h"
#include "services/program_end.h"
#include "viewer/dialogue.h"
#include "viewer/main_loop.h"

namespace {

constexpr char kOutOfMemory[] = "out of memory.";

// A file dropped alone on the page, to be opened as the command line's FILE
// is: thrown out of the dialogue while it waits at its file prompt.
class OpenDropped : public std::exception {
public:
    explicit OpenDropped(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const char* what() const noexcept override { return "a file was dropped to be opened"; }

private:
    std::string name_;
};

// Whether the dialogue waits for a line at its file prompt, where nothing is
// open and leaving it loses nothing, as the main loop tells.
class FilePromptWatch final : public vyne::FilePromptObserver {
public:
    void filePromptWaits() override { waiting_ = true; }
    void filePromptEnds() noexcept override { waiting_ = false; }
    bool waiting() const { return waiting_; }

private:
    bool waiting_ = false;
};

// While it lives, a file dropped alone on the page while the dialogue waits
// at its file prompt leaves the dialogue (OpenDropped) to be opened.
class DroppedFileOpening {
public:
    DroppedFileOpening(vyne::web::PageSession& session, const FilePromptWatch& watch)
        : session_(session) {
        session_.setDropHandler([&watch](const std::string& name) {
            if (watch.waiting()) {
                throw OpenDropped(name);
            }
        });
    }
    ~DroppedFileOpening() { session_.setDropHandler({}); }
    DroppedFileOpening(const DroppedFileOpening&) = delete;
    DroppedFileOpening& operator=(const DroppedFileOpening&) = delete;

private:
    vyne::web::PageSession& session_;
};

// Runs the dialogue until the program ends, with a file to open at once if
// one is given, and a file dropped at the file prompt opened in its place.
vyne::ProgramEnd runPageDialogue(vyne::web::PageSession& session,
                                 const std::optional<std::string>& startFile) {
    FilePromptWatch watch;
    const DroppedFileOpening opening(session, watch);
    return vyne::runDialogue(session.display(), session.keyboard(), session.drive(), startFile,
                             &watch);
}

}  // namespace

int main() {
    const std::unique_ptr<vyne::web::PageSession> session = vyne::web::PageSession::openInBrowser();
    std::optional<std::string> startFile = session->addressFile();
    // Why the dialogue last stopped, if a fault stopped it; a fault while
    // the page holds an end stops it again.
    std::optional<std::string> stopped;
    for (;;) {
        try {
            if (stopped) {
                session->holdStopped(*stopped);
                stopped.reset();
            }
            const vyne::ProgramEnd end = runPageDialogue(*session, startFile);
            startFile.reset();
            session->holdEnded(end.report());
        } catch (const OpenDropped& dropped) {
            startFile = dropped.name();
        } catch (const std::bad_alloc&) {
            startFile.reset();
            stopped = kOutOfMemory;
        } catch (const std::exception& fault) {
            startFile.reset();
            stopped = fault.what();
        }
    }
}
