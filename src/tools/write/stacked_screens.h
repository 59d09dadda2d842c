#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/render/screen_decoding.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

// The screens one below the other in one picture, whose height was either
// fixed beforehand for a known number of screens or is set at the end.
class StackedScreens : public ScreenSink {
public:
    StackedScreens(BitmapWriter& writer, std::optional<std::uint64_t> screens,
                   std::string inputName)
        : writer_(writer), expected_(screens), inputName_(std::move(inputName)) {}

    // Throws ToolFailure when the input brings more screens than expected.
    void takeScreen(const GraphicsPage& page) override;
    // Throws ToolFailure when it brought fewer; else completes the picture.
    void finish();

private:
    BitmapWriter& writer_;
    std::optional<std::uint64_t> expected_;
    std::uint64_t written_ = 0;
    std::string inputName_;
};

}  // namespace vyne::tools
