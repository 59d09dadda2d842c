#include "tools/write/counted_screens.h"

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr const char* kChanged = "changed while it was being read";

}  // namespace

void CountedScreens::takeScreen(const GraphicsPage& page) {
    if (expected_ && taken_ == *expected_) {
        throw ToolFailure(inputName_, kChanged);
    }
    writer_->takeScreen(page);
    ++taken_;
}

void CountedScreens::finish() {
    if (expected_ && taken_ != *expected_) {
        throw ToolFailure(inputName_, kChanged);
    }
    writer_->finish();
}

}  // namespace vyne::tools
