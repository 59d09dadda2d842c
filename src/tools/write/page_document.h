#pragma once

#include "tools/render/screen_decoding.h"

namespace vyne::tools {

// A document of one page per screen, written as the screens come.
class PageDocument : public ScreenSink {
public:
    // Completes the document once every screen is taken. Throws ToolFailure.
    virtual void finish() = 0;
};

}  // namespace vyne::tools
