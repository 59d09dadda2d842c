#include "tools/render/render_command.h"

#include "tools/output/output_file.h"
#include "tools/render/fax_source.h"
#include "tools/render/screen_count.h"
#include "tools/render/screen_decoding.h"
#include "tools/write/page_files.h"
#include "tools/write/pbm_writer.h"
#include "tools/write/screen_image.h"
#include "tools/write/stacked_screens.h"

namespace vyne::tools {

namespace {

constexpr std::string_view kCounted = "counted";
constexpr std::string_view kWritten = "written";

// Whether the screens can go out as they come, without knowing their
// number first: page files, PDF, and a PBM file whose header is filled in
// at the end.
bool writtenInOnePass(const RenderOptions& options) {
    return options.pages || options.imageFormat == ImageFormat::Pdf ||
           (options.imageFormat == ImageFormat::Pbm && OutputFile::canGoBack(options.output));
}

void decodeInto(FaxSource& input, const RenderOptions& options, ScreenSink& sink,
                ProgressLine& progress) {
    const std::unique_ptr<RecordReader> reader = input.open();
    decodeScreens(*reader, options.format, sink, progress);
}

}  // namespace

void renderScreens(const RenderOptions& options, ProgressLine& progress, const Warn& warn) {
    FaxSource input(options.input, warn);
    const std::string& inputName = input.displayName();
    if (options.pages) {
        PageFiles sink(*options.pages, options.imageFormat, inputName);
        progress.startPass(kWritten);
        decodeInto(input, options, sink, progress);
        return;
    }
    if (writtenInOnePass(options)) {
        OutputFile file(options.output);
        progress.startPass(kWritten);
        if (options.imageFormat == ImageFormat::Pdf) {
            const auto document = makePageDocument(ImageFormat::Pdf, file, 0, inputName);
            decodeInto(input, options, *document, progress);
            document->finish();
        } else {
            // A PBM file gets its height when every screen is written.
            PbmWriter writer(file, kScreenWidth);
            StackedScreens sink(writer, std::nullopt, inputName);
            decodeInto(input, options, sink, progress);
            sink.finish();
        }
        file.commit();
        return;
    }
    // PNG wants the height in its header, a TIFF tells the number of pages
    // on each, and standard output cannot be gone back on: a first pass of
    // the same decoder counts the screens, and the second one writes them
    // as they are done, so that no more than one screen is ever held. A
    // stream is kept in a temporary file for the two passes.
    progress.startPass({});
    input.keep(progress);
    progress.startPass(kCounted);
    const std::uint64_t screens = [&] {
        const std::unique_ptr<RecordReader> reader = input.open();
        return countScreens(*reader, options.format, progress);
    }();
    OutputFile file(options.output);
    progress.startPass(kWritten, screens);
    if (holdsPages(options.imageFormat)) {
        const auto document = makePageDocument(options.imageFormat, file, screens, inputName);
        decodeInto(input, options, *document, progress);
        document->finish();
    } else {
        const auto writer =
            makeBitmapWriter(options.imageFormat, file, kScreenWidth, screens * kScreenRows);
        StackedScreens sink(*writer, screens, inputName);
        decodeInto(input, options, sink, progress);
        sink.finish();
    }
    file.commit();
}

}  // namespace vyne::tools
