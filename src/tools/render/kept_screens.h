#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/graphics_page.h"
#include "tools/render/progress_line.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// The screens of a stream, kept in an unnamed temporary file as they are
// decoded, for an output that needs their number before the first: a
// stream is read once, and its screens are all that the output needs of
// it, whatever else it brings. The blank stretches of a screen are kept as
// their length alone.
class KeptScreens : public ScreenSink {
public:
    // Throws ToolFailure, for the input shown as inputName, when the file
    // cannot be made.
    explicit KeptScreens(std::string inputName);
    ~KeptScreens() override;
    KeptScreens(const KeptScreens&) = delete;
    KeptScreens& operator=(const KeptScreens&) = delete;

    // Throws ToolFailure when the screen cannot be kept.
    void takeScreen(const GraphicsPage& page) override;
    std::uint64_t count() const { return count_; }

    // Hands every screen kept to the sink, in order. Throws ToolFailure.
    void replay(ScreenSink& sink, ProgressLine& progress);

private:
    [[noreturn]] void fail() const;
    [[noreturn]] void failReading() const;

    std::string inputName_;
    std::FILE* file_ = nullptr;
    std::uint64_t count_ = 0;
    std::vector<std::uint8_t> packed_;
};

}  // namespace vyne::tools
