#pragma once

#include <memory>

#include "tools/write/bitmap_writer.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// The screens one below the other in one picture.
class StackedScreens : public ScreenWriter {
public:
    explicit StackedScreens(std::unique_ptr<BitmapWriter> writer) : writer_(std::move(writer)) {}

    void takeScreen(const GraphicsPage& page) override;
    void finish() override;

private:
    std::unique_ptr<BitmapWriter> writer_;
};

}  // namespace vyne::tools
