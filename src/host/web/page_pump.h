#pragma once

#include <functional>
#include <string>

#include "host/event_pump.h"
#include "host/key_queue.h"
#include "host/web/memory_drive.h"
#include "host/web/page.h"
#include "host/web/web_display.h"

namespace vyne::web {

using DropHandler = std::function<void(const std::string& name)>;

// The one event pump of a page session. It takes what happened on the page
// and puts the viewer's keys and the break into the session's queue, and
// hands the rest on: sizes to the display, files to the drive, the saving
// of the screen and full screen to the page.
class PagePump : public host::EventPump {
public:
    PagePump(Page& page, WebDisplay& display, MemoryDrive& drive, host::KeyQueue& keys);

    void takeWaiting() override;
    // Shows the display and gives the page the time until an event
    // happens; then takes the events.
    void waitForEvent() override;
    // Shows the frame and gives the page a moment to paint it.
    void frameDrawn() override;

    // Whether the person asked to start again since the last look.
    bool takeStartAgain();

    // Told of a file dropped alone on the page, by the name it came with,
    // once it is in the drive; what it throws comes out of the pump.
    void setDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }

private:
    void handle(PageEvent& event);
    void handleKey(const BrowserKey& key);
    void handleFiles(FilesAdded& added);
    void savePicture();

    Page& page_;
    WebDisplay& display_;
    MemoryDrive& drive_;
    host::KeyQueue& keys_;
    bool startAgain_ = false;
    DropHandler dropHandler_;
};

}  // namespace vyne::web
