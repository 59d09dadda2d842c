#include "tools/write/stacked_screens.h"

#include "tools/common/tool_failure.h"
#include "tools/write/screen_image.h"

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
