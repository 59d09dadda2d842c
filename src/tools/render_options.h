#pragma once

#include <optional>
#include <string>

#include "tools/image_format.h"
#include "tools/page_pattern.h"

namespace vyne::tools {

enum class RenderAction { Render, ShowHelp, ShowVersion };

// What the command line of vyne-render asks for.
struct RenderOptions {
    static constexpr float kDefaultFormat = 1.0F;

    RenderAction action = RenderAction::Render;
    std::string input;
    std::string output;
    float format = kDefaultFormat;
    ImageFormat imageFormat = ImageFormat::Pbm;
    // With --pages: the output name as a pattern for the page files.
    std::optional<PagePattern> pages;
};

// Throws UsageError for a command line that asks for nothing it can do.
RenderOptions parseRenderOptions(int argc, const char* const* argv);

}  // namespace vyne::tools
