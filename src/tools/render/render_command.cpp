#include "tools/render/render_command.h"

#include <sys/stat.h>

#include <optional>

#include "tools/common/tool_failure.h"
#include "tools/output/output_file.h"
#include "tools/render/fax_source.h"
#include "tools/render/kept_screens.h"
#include "tools/render/screen_count.h"
#include "tools/render/screen_decoding.h"
#include "tools/write/counted_screens.h"
#include "tools/write/page_files.h"

namespace vyne::tools {

namespace {

constexpr std::string_view kCounted = "counted";
constexpr std::string_view kWritten = "written";

// Whether the screens must be counted before the first is written.
bool countedFirst(const OutputFormat& format, const OutputFile& file) {
    switch (format.countFirst) {
        case CountFirst::Never:
            return false;
        case CountFirst::UnlessRewritable:
            return !file.canGoBack();
        case CountFirst::Always:
            break;
    }
    return true;
}

// The bytes read.
std::uint64_t decodeInto(FaxSource& input, const RenderOptions& options, ScreenSink& sink,
                         ProgressLine& progress) {
    const std::unique_ptr<RecordReader> reader = input.open();
    decodeScreens(*reader, options.format, sink, progress);
    return reader->bytesRead();
}

// Refuses, before the first page is drawn, page names that lead to an
// input: those found in the pages' directory, as names has listed it.
void refusePagesOverInputs(const PagePattern& pattern, const OutputNames& names) {
    const std::optional<std::string> directory = pattern.directory();
    const auto* const listed = directory ? names.namesListed(*directory) : nullptr;
    if (listed == nullptr) {
        return;
    }
    for (const std::string& entry : *listed) {
        if (const std::optional<std::uint64_t> page = pattern.pageNamed(entry)) {
            const std::string name = pattern.nameOf(*page);
            struct stat status {};
            if (::stat(name.c_str(), &status) == 0) {
                names.refuseInput(status, quotedName(name));
            }
        }
    }
}

void renderFrom(FaxSource& input, const RenderOptions& options, const OutputNames& names,
                ProgressLine& progress) {
    const OutputFormat& format = *options.imageFormat;
    if (options.pages) {
        refusePagesOverInputs(*options.pages, names);
        PageFiles sink(*options.pages, format, names, compressionFor(format, options.compression));
        progress.startPass(kWritten);
        decodeInto(input, options, sink, progress);
        return;
    }
    OutputFile file(options.output, names);
    std::optional<std::uint64_t> screens;
    if (countedFirst(format, file)) {
        if (input.isStream()) {
            // A stream is read once: its screens are kept as they come,
            // and written from there once they are counted.
            KeptScreens kept(input.displayName());
            progress.startPass(kCounted);
            const std::uint64_t bytes = decodeInto(input, options, kept, progress);
            progress.startPass(kWritten, kept.count());
            progress.bytesRead(bytes, 0);
            const std::unique_ptr<ScreenWriter> writer = format.makeWriter(
                {file, kept.count(), compressionFor(format, options.compression)});
            kept.replay(*writer, progress);
            writer->finish();
            file.commit();
            return;
        }
        // A first pass of the same decoder counts the screens, and the
        // second one writes them as they are done, so that no more than one
        // screen is ever held.
        progress.startPass(kCounted);
        const std::unique_ptr<RecordReader> reader = input.open();
        screens = countScreens(*reader, progress);
    }
    progress.startPass(kWritten, screens.value_or(0));
    CountedScreens sink(
        format.makeWriter({file, screens, compressionFor(format, options.compression)}), screens,
        input.displayName());
    decodeInto(input, options, sink, progress);
    sink.finish();
    file.commit();
}

}  // namespace

void renderScreens(const RenderOptions& options, ProgressLine& progress, const Warn& warn) {
    FaxSource input(options.input, warn);
    OutputNames names;
    names.protectInput(input.displayName(), input.status());
    if (options.pages) {
        if (const std::optional<std::string> directory = options.pages->directory()) {
            names.listDirectory(*directory);
        }
    }
    renderFrom(input, options, names, progress);
}

void renderScreens(const RenderOptions& options, const OutputNames& names, ProgressLine& progress,
                   const Warn& warn) {
    FaxSource input(options.input, warn);
    renderFrom(input, options, names, progress);
}

}  // namespace vyne::tools
