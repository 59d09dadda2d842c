#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/event_pump.h"
#include "host/key_queue.h"
#include "host/web/memory_drive.h"
#include "host/web/page.h"
#include "host/web/page_pump.h"
#include "host/web/web_display.h"
#include "services/display.h"
#include "services/drive_files.h"
#include "services/keyboard.h"

namespace vyne::web {

// The viewer in a page, for as long as the page is open: its display,
// keyboard and drive, and one event pump for all of them. The drive keeps
// its files from one run of the dialogue to the next.
class PageSession {
public:
    // The session in the browser's page, through the page's own script
    // (site/vyne-page.js); waits, giving the browser the time, until the
    // page has put in the files it starts with. In the browser's build alone
    // (browser_page.cpp).
    static std::unique_ptr<PageSession> openInBrowser();

    // The session's clock is the steady clock unless a test gives its own.
    explicit PageSession(Page& page, host::SessionClock clock = std::chrono::steady_clock::now);

    // What the dialogue presents goes to the canvas when the program waits,
    // and while a picture is drawn with no wait, once a frame.
    Display& display() { return paced_; }
    Keyboard& keyboard() { return keyboard_; }
    const DriveFiles& drive() const { return drive_; }
    // The file the page's address names, to open at once.
    std::optional<std::string> addressFile() { return page_.addressFile(); }

    // While set, told of each file dropped alone on the page, by the name it
    // came with, once it is in the drive: what it throws comes out of the
    // keyboard. None after an end.
    void setDropHandler(DropHandler handler) { pump_.setDropHandler(std::move(handler)); }

    // After the end of the dialogue: the page says so, the screen keeps
    // showing the end (the report, if any), until the person asks to start
    // again (the button, or Return).
    void holdEnded(const Text& report);
    // The same after the dialogue has stopped on a fault of the program's
    // own, such as memory that ran out: the page says why (UTF-8).
    void holdStopped(std::string_view why);

private:
    // The session that keeps its page.
    explicit PageSession(std::unique_ptr<Page> page);
    void hold(std::string_view endedReport);

    // Before every part that uses the page, so that it goes last.
    std::unique_ptr<Page> ownPage_;
    Page& page_;
    MemoryDrive drive_;
    WebDisplay display_;
    host::KeyQueue keys_;
    PagePump pump_;
    host::PumpedKeyboard keyboard_;
    host::PacedDisplay paced_;
};

}  // namespace vyne::web
