/*
 * Turns what happened on the page into keys for the queue and calls on the display, the drive and
 * the page. takeWaiting takes one event after another until the page has none, and handle picks
 * the branch by the event's type. A wish to start again is only kept as a flag, which the session
 * collects with takeStartAgain. waitForEvent and frameDrawn show the display before they give the
 * page the time, so that it can paint what was last presented.
 */
#include "host/web/page_pump.h"

#include "host/web/picture_png.h"

namespace vyne::web {

namespace {

constexpr char kPictureName[] = "vyne-screen.png";
constexpr char kNoPicture[] = "Only a picture on the graphics screen can be saved.";
constexpr char kTooLarge[] = ": too large for the page's memory, not put into drive C:.";

// Joins the lambdas into one callable, whose overloads std::visit chooses from by event type; an
// event type that no lambda takes does not compile.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

PagePump::PagePump(Page& page, WebDisplay& display, MemoryDrive& drive, host::KeyQueue& keys)
    : page_(page), display_(display), drive_(drive), keys_(keys) {}

void PagePump::takeWaiting() {
    // Each event is handled before the next is taken, so when a drop handler throws, the later
    // events have not been taken yet.
    while (std::optional<PageEvent> event = page_.next()) {
        handle(*event);
    }
}

void PagePump::waitForEvent() {
    display_.show();
    page_.wait();
    takeWaiting();
}

void PagePump::frameDrawn() {
    display_.show();
    page_.pause();
}

bool PagePump::takeStartAgain() {
    // Reading clears the flag: several requests before one look count as one.
    const bool asked = startAgain_;
    startAgain_ = false;
    return asked;
}

void PagePump::handle(PageEvent& event) {
    std::visit(Overloaded{
                   [this](const KeyPressed& pressed) { handleKey(pressed.key); },
                   [this](const AreaResized& resized) { display_.resize(resized.area); },
                   [this](FilesAdded& added) { handleFiles(added); },
                   [this](const SaveAsked&) { savePicture(); },
                   [this](const StartAgainAsked&) { startAgain_ = true; },
               },
               event);
}

void PagePump::handleKey(const BrowserKey& key) {
    const BrowserKeyOutcome outcome = outcomeOfBrowserKey(key);
    switch (outcome.kind) {
        case BrowserKeyOutcome::Kind::Keys:
            for (const std::optional<Key>& viewerKey : outcome.keys) {
                // One browser key can give several viewer keys, pushed in order; an empty entry
                // beeps instead.
                if (viewerKey) {
                    keys_.push(*viewerKey);
                } else {
                    display_.beep();
                }
            }
            break;
        case BrowserKeyOutcome::Kind::Break:
            keys_.raiseBreak();
            break;
        case BrowserKeyOutcome::Kind::ToggleFullScreen:
            page_.toggleFullScreen();
            break;
        case BrowserKeyOutcome::Kind::SavePicture:
            savePicture();
            break;
        case BrowserKeyOutcome::Kind::Nothing:
            break;
    }
}

// A file the program could not hold is left out, the page saying which; the
// files already in the drive stay. A file dropped alone goes to the drop
// handler once it is in.
void PagePump::handleFiles(FilesAdded& added) {
    // A lone file that was refused has no bytes, so the drop handler is not told of it.
    const bool droppedAlone = added.dropped && added.files.size() == 1 && added.files.front().bytes;
    // Copied here because the loop moves the name into the drive.
    const std::string first = added.files.empty() ? std::string{} : added.files.front().name;
    std::string refused;
    for (PageFile& file : added.files) {
        if (file.bytes) {
            drive_.add(std::move(file.name), std::move(*file.bytes));
        } else {
            refused += (refused.empty() ? "" : ", ") + file.name;
        }
    }
    if (!refused.empty()) {
        page_.showNotice(refused + kTooLarge);
    }
    if (droppedAlone && dropHandler_) {
        dropHandler_(first);
    }
}

void PagePump::savePicture() {
    const ScreenModel* screen = display_.lastScreen();
    if (screen == nullptr || screen->mode != ScreenMode::Graphics) {
        page_.showNotice(kNoPicture);
        return;
    }
    page_.offerDownload(kPictureName, picturePng(screen->page));
}

}  // namespace vyne::web
