#pragma once

#include <memory>

#include "host/terminal/terminal_session.h"
#include "host/window/window_session.h"
#include "services/display.h"
#include "services/keyboard.h"

namespace vyne {

// The host the dialogue runs on, the terminal's session or the window's, as
// the one display and keyboard the console keeps for the whole run. Where a
// terminal too small for the grid offered the window and the user took it,
// the terminal's session is closed (the terminal given back as it was) and
// the window's opened, as `vyne --window` opens it; the window shows the
// screen as it stands and the dialogue goes on there. A window that cannot
// be opened then ends the program as it would have for `vyne --window`.
class ViewerHost final : public Display, public Keyboard {
public:
    explicit ViewerHost(std::unique_ptr<host::TerminalSession> terminal);
    explicit ViewerHost(std::unique_ptr<host::WindowSession> window);

    void present(const ScreenModel& screen) override;
    void beep() override;
    void frameMayBeDue(const ScreenModel& screen) override;

    Key poll() override;
    Key wait() override;
    bool takeBreak() override;

    // Gives the terminal back, where the dialogue ran in it, so that a
    // report can be written below it.
    void closeTerminal() { terminal_.reset(); }
    // The window's session, once the dialogue runs in the window.
    host::WindowSession* window() const { return window_.get(); }

private:
    Display& display();
    Keyboard& keyboard();
    // Moves to the window where the terminal's session asks for it; tells
    // whether it moved.
    bool moveIfAsked();

    std::unique_ptr<host::TerminalSession> terminal_;
    std::unique_ptr<host::WindowSession> window_;
    // The screen last presented: the console's, for the whole run.
    const ScreenModel* screen_ = nullptr;
};

}  // namespace vyne
