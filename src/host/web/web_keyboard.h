#pragma once

#include "host/web/page_pump.h"
#include "services/keyboard.h"

namespace vyne::web {

// The viewer's keys from the page, through the session's event pump.
// Waiting gives the page the time (no spinning) until a key or a break.
class WebKeyboard : public Keyboard {
public:
    explicit WebKeyboard(PagePump& pump) : pump_(pump) {}

    Key poll() override;
    Key wait() override;
    bool takeBreak() override { return pump_.takeBreak(); }

private:
    PagePump& pump_;
};

}  // namespace vyne::web
