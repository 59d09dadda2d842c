#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/write/screen_sink.h"

namespace vyne::tools {

// The screens of a conversion on their way to the writer, counted against
// the number a first pass over the input found, when there was one: an
// input that brings another number the second time has changed while it
// was read, and the output it would make is wrong.
class CountedScreens : public ScreenWriter {
public:
    CountedScreens(std::unique_ptr<ScreenWriter> writer, std::optional<std::uint64_t> expected,
                   std::string inputName)
        : writer_(std::move(writer)), expected_(expected), inputName_(std::move(inputName)) {}

    // Throws ToolFailure, before the writer sees it, for a screen beyond
    // the expected number.
    void takeScreen(const GraphicsPage& page) override;
    // Throws ToolFailure when fewer came; else completes the output.
    void finish() override;

private:
    std::unique_ptr<ScreenWriter> writer_;
    std::optional<std::uint64_t> expected_;
    std::string inputName_;
    std::uint64_t taken_ = 0;
};

}  // namespace vyne::tools
