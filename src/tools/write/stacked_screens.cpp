#include "tools/stacked_screens.h"

#include "tools/screen_image.h"
#include "tools/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr const char* kChanged = "changed while it was being read";

}  // namespace

void StackedScreens::takeScreen(const GraphicsPage& page) {
    if (expected_ && written_ == *expected_) {
        throw ToolFailure(inputName_, kChanged);
    }
    writeScreen(writer_, page);
    ++written_;
}

void StackedScreens::finish() {
    if (expected_ && written_ != *expected_) {
        throw ToolFailure(inputName_, kChanged);
    }
    writer_.finish();
}

}  // namespace vyne::tools
