#include "tools/render/render_command.h"

#include <optional>

#include "tools/output/output_file.h"
#include "tools/render/fax_source.h"
#include "tools/render/screen_count.h"
#include "tools/render/screen_decoding.h"
#include "tools/write/counted_screens.h"
#include "tools/write/page_files.h"

namespace vyne::tools {

namespace {

constexpr std::string_view kCounted = "counted";
constexpr std::string_view kWritten = "written";

// Whether the screens must be counted before the first is written; a PBM
// file is asked whether it can be gone back on only then.
bool countedFirst(const OutputFormat& format, const std::string& output) {
    switch (format.countFirst) {
        case CountFirst::Never:
            return false;
        case CountFirst::UnlessRewritable:
            return !OutputFile::canGoBack(output);
        case CountFirst::Always:
            break;
    }
    return true;
}

void decodeInto(FaxSource& input, const RenderOptions& options, ScreenSink& sink,
                ProgressLine& progress) {
    const std::unique_ptr<RecordReader> reader = input.open();
    decodeScreens(*reader, options.format, sink, progress);
}

}  // namespace

void renderScreens(const RenderOptions& options, ProgressLine& progress, const Warn& warn) {
    FaxSource input(options.input, warn);
    const OutputFormat& format = *options.imageFormat;
    if (options.pages) {
        PageFiles sink(*options.pages, format, compressionFor(format, options.compression));
        progress.startPass(kWritten);
        decodeInto(input, options, sink, progress);
        return;
    }
    std::optional<std::uint64_t> screens;
    if (countedFirst(format, options.output)) {
        // A first pass of the same decoder counts the screens, and the
        // second one writes them as they are done, so that no more than one
        // screen is ever held. A stream is kept in a temporary file for the
        // two passes.
        progress.startPass({});
        input.keep(progress);
        progress.startPass(kCounted);
        const std::unique_ptr<RecordReader> reader = input.open();
        screens = countScreens(*reader, progress);
    }
    OutputFile file(options.output);
    progress.startPass(kWritten, screens.value_or(0));
    CountedScreens sink(
        format.makeWriter({file, screens, compressionFor(format, options.compression)}), screens,
        input.displayName());
    decodeInto(input, options, sink, progress);
    sink.finish();
    file.commit();
}

}  // namespace vyne::tools
