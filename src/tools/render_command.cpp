#include "tools/render_command.h"

#include "tools/output_file.h"
#include "tools/page_files.h"
#include "tools/pbm_writer.h"
#include "tools/screen_count.h"
#include "tools/screen_decoding.h"
#include "tools/screen_image.h"
#include "tools/stacked_screens.h"

namespace vyne::tools {

namespace {

constexpr std::string_view kCounted = "counted";
constexpr std::string_view kWritten = "written";

}  // namespace

void renderScreens(const RenderOptions& options, ProgressLine& progress) {
    if (options.pages) {
        PageFiles sink(*options.pages, options.imageFormat);
        progress.startPass(kWritten);
        decodeScreens(options.input, options.format, sink, progress);
        return;
    }
    if (options.imageFormat == ImageFormat::Pbm && options.output != OutputFile::kStandardOutput) {
        // A PBM file gets its height when every screen is written.
        OutputFile file(options.output);
        PbmWriter writer(file, kScreenWidth);
        StackedScreens sink(writer, std::nullopt, options.input);
        progress.startPass(kWritten);
        decodeScreens(options.input, options.format, sink, progress);
        sink.finish();
        file.commit();
        return;
    }
    // PNG wants the height in its header, and standard output cannot be
    // gone back on: a first pass of the same decoder counts the screens,
    // and the second one writes them as they are done, so that no more
    // than one screen is ever held.
    progress.startPass(kCounted);
    const std::uint64_t screens = countScreens(options.input, options.format, progress);
    OutputFile file(options.output);
    const auto writer =
        makeBitmapWriter(options.imageFormat, file, kScreenWidth, screens * kScreenRows);
    StackedScreens sink(*writer, screens, options.input);
    progress.startPass(kWritten, screens);
    decodeScreens(options.input, options.format, sink, progress);
    sink.finish();
    file.commit();
}

}  // namespace vyne::tools
