/*
 * Passes display and keyboard calls to whichever session is open, and moves from the terminal to
 * the window once the terminal's session wants it. The move is checked after the forwarded call in
 * frameMayBeDue and the keyboard methods.
 */
#include "app/viewer_host.h"

#include <utility>

namespace vyne {

ViewerHost::ViewerHost(std::unique_ptr<host::TerminalSession> terminal)
    : terminal_(std::move(terminal)) {}

ViewerHost::ViewerHost(std::unique_ptr<host::WindowSession> window) : window_(std::move(window)) {}

Display& ViewerHost::display() { return window_ ? window_->display() : terminal_->display(); }

Keyboard& ViewerHost::keyboard() { return window_ ? window_->keyboard() : terminal_->keyboard(); }

bool ViewerHost::moveIfAsked() {
    if (!terminal_ || !terminal_->windowWanted()) {
        return false;
    }
    // Closed before the window opens, so the terminal is already given back if opening throws.
    terminal_.reset();
    window_ = host::WindowSession::open();
    if (screen_ != nullptr) {
        window_->display().present(*screen_);
    }
    return true;
}

void ViewerHost::present(const ScreenModel& screen) {
    // Only the address is kept, so the screen must outlive its use in moveIfAsked.
    screen_ = &screen;
    display().present(screen);
}

void ViewerHost::beep() { display().beep(); }

void ViewerHost::frameMayBeDue(const ScreenModel& screen) {
    screen_ = &screen;
    display().frameMayBeDue(screen);
    moveIfAsked();
}

Key ViewerHost::poll() {
    // Read before moving, which destroys the terminal session.
    const Key key = keyboard().poll();
    moveIfAsked();
    return key;
}

// The terminal's wait returns without a key once the window is asked for;
// the wait goes on in the window.
Key ViewerHost::wait() {
    for (;;) {
        const Key key = keyboard().wait();
        if (!key.none() || !moveIfAsked()) {
            return key;
        }
    }
}

bool ViewerHost::takeBreak() {
    const bool raised = keyboard().takeBreak();
    moveIfAsked();
    return raised;
}

}  // namespace vyne
