#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/web/memory_drive.h"
#include "host/web/page.h"
#include "host/web/web_display.h"
#include "model/key.h"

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
// and puts the viewer's keys into its queue, raises the break flag, and
// hands the rest on: sizes to the display, files to the drive, the saving
// of the screen and full screen to the page.
class PagePump {
public:
    PagePump(Page& page, WebDisplay& display, MemoryDrive& drive);

    // Takes every event that waits, without waiting.
    void takeWaiting();
    // Shows the display and gives the page the time until an event
    // happens; then takes the events.
    void waitForEvents();

    // The oldest key not yet taken; the empty key when none waits.
    Key takeKey();
    bool hasKey() const { return !keys_.empty(); }
    bool breakRaised() const { return break_; }
    // Returns whether the break flag was raised, and clears it.
    bool takeBreak();
    bool takeStartAgain();
    // Forgets the keys and the break typed so far.
    void clearKeys();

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
    std::deque<Key> keys_;
    bool break_ = false;
    bool startAgain_ = false;
    std::function<bool()> dropOpener_;
};

}  // namespace vyne::web
