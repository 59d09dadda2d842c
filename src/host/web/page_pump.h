#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "host/event_pump.h"
#include "host/key_queue.h"
#include "host/web/memory_drive.h"
#include "host/web/page.h"
#include "host/web/web_display.h"

namespace vyne::web {

// A file dropped alone on the page, to be opened as the command line's
// FILE is: thrown out of the dialogue when the entry has said that the
// dialogue stands where it may be left for it.
class OpenDropped : public std::exception {
public:
    explicit OpenDropped(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const char* what() const noexcept override { return "a file was dropped to be opened"; }

private:
    std::string name_;
};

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

    // Whether the person asked to start again since the last look.
    bool takeStartAgain();

    // Asked when a file is dropped alone: whether it is to be opened now
    // (OpenDropped); none opens no file.
    void setDropOpener(std::function<bool()> opener) { dropOpener_ = std::move(opener); }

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
    std::function<bool()> dropOpener_;
};

}  // namespace vyne::web
