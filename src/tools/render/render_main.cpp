#include <unistd.h>

#include "tools/batch/batch_render.h"
#include "tools/common/tool_main.h"
#include "tools/output/interrupt_cleanup.h"
#include "tools/render/render_command.h"

namespace {

constexpr const char* kProgram = "vyne-render";

constexpr const char* kHelp =
    "Usage: vyne-render [--format N] [--pages] INPUT OUTPUT\n"
    "       vyne-render [--format N] [--pages] --to TYPE INPUT OUTPUT\n"
    "       vyne-render [--format N] [--pages] [--to TYPE] [--jobs N] --output-dir DIR\n"
    "                   INPUT...\n"
    "Draws the screens of the fax data file INPUT as the viewer shows them, each\n"
    "as its 640 x 192 pixels, black on white.\n"
    "\n"
    "  --format N      the format as the viewer takes it: 2 and 3 draw every other\n"
    "                  column, any other number every column (default 1)\n"
    "  --pages         one file per screen: OUTPUT is a name pattern with one %d\n"
    "                  for the screen number, from 1 (page-%03d.png)\n"
    "  --to TYPE       write TYPE (png, pbm, tif or pdf) whatever OUTPUT ends in\n"
    "  --compression C  compress TIFF and PDF pages with C: g4 (TIFF's default),\n"
    "                  deflate (PDF's default) or none\n"
    "  --output-dir DIR  convert every INPUT into DIR/NAME.TYPE, NAME being the\n"
    "                  input's base name (PNG unless --to says otherwise; with\n"
    "                  --pages DIR/NAME-001.TYPE and on)\n"
    "  --jobs N        convert N files at once (default: one per core)\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Without --pages PBM and PNG stack the screens one below the other in one\n"
    "picture; TIFF and PDF hold one page per screen, at a fax's\n"
    "204 x 98 dots per inch. OUTPUT ending in .pbm, .png, .tif, .tiff or .pdf\n"
    "names the type; - writes to standard output (PBM unless --to says\n"
    "otherwise). - as INPUT reads standard input; a FIFO is read as a stream.\n"
    "Options may be shortened while they stay unambiguous.\n"
    "\n"
    "Exit status: 0 done, 1 failure (in a batch: any file failed), 2 usage error.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace vyne::tools;
    interrupt_cleanup::install();
    return runTool(kProgram, [&] {
        const RenderOptions options = parseRenderOptions(argc, argv);
        switch (options.action) {
            case RenderAction::ShowHelp:
                return printHelp(kProgram, kHelp);
            case RenderAction::ShowVersion:
                return printVersion(kProgram);
            case RenderAction::RenderBatch:
                return renderBatch(options, kProgram);
            case RenderAction::Render:
                break;
        }
        ProgressLine progress(kProgram, ::isatty(STDERR_FILENO) != 0);
        renderScreens(options, progress, warningsOnStandardError(kProgram));
        return ExitStatus::Success;
    });
}
