#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/output/page_pattern.h"
#include "tools/write/output_format.h"

namespace vyne::tools {

enum class RenderAction { Render, RenderBatch, ShowHelp, ShowVersion };

// What the command line of vyne-render asks for.
struct RenderOptions {
    static constexpr float kDefaultFormat = 1.0F;
    // The most conversions a batch runs at once.
    static constexpr unsigned kMostJobs = 256;

    RenderAction action = RenderAction::Render;
    std::string input;
    std::string output;
    float format = kDefaultFormat;
    // Set for every conversion and batch.
    const OutputFormat* imageFormat = nullptr;
    // With --pages: the output name as a pattern for the page files.
    std::optional<PagePattern> pages;
    // With --compression, for the formats that take it.
    std::optional<Compression> compression;

    // A batch (--output-dir): every input into the directory, each under
    // its base name with the ending of the format.
    std::vector<std::string> inputs;
    std::string outputDirectory;
    bool pagesEach = false;
    // How many at once; 0 for one per core.
    unsigned jobs = 0;
};

// Throws UsageError for a command line that asks for nothing it can do.
RenderOptions parseRenderOptions(int argc, const char* const* argv);

// The options of one conversion of a batch: input into the directory.
RenderOptions batchJob(const RenderOptions& batch, const std::string& input);

}  // namespace vyne::tools
