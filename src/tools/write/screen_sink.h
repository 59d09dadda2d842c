#pragma once

#include "model/graphics_page.h"

namespace vyne::tools {

// Takes the screens of a fax data file in order.
class ScreenSink {
public:
    virtual ~ScreenSink() = default;
    virtual void takeScreen(const GraphicsPage& page) = 0;
};

// An output of screens, written as they come and complete once finished.
class ScreenWriter : public ScreenSink {
public:
    // Completes the output once every screen is taken. Throws ToolFailure.
    virtual void finish() = 0;
};

}  // namespace vyne::tools
