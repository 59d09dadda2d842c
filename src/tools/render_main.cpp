#include <unistd.h>

#include <cstdio>

#include "tools/render_command.h"
#include "tools/tool_main.h"
#include "version_text.h"

namespace {

constexpr const char* kProgram = "vyne-render";

constexpr const char* kHelp =
    "Usage: vyne-render [--format N] [--pages] INPUT OUTPUT\n"
    "Draws the screens of the fax data file INPUT as the viewer shows them, each\n"
    "as its 640 x 192 pixels, black on white.\n"
    "\n"
    "  --format N  the format as the viewer takes it: 2 and 3 draw every other\n"
    "              column, any other number every column (default 1)\n"
    "  --pages     one picture per screen: OUTPUT is a name pattern with one %d\n"
    "              for the screen number, from 1 (page-%03d.png)\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Without --pages the screens stand one below the other in one picture.\n"
    "OUTPUT ending in .pbm is written as PBM, .png as PNG; - writes PBM to\n"
    "standard output.\n"
    "\n"
    "Exit status: 0 done, 1 failure, 2 usage error.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace vyne::tools;
    return runTool(kProgram, [&] {
        const RenderOptions options = parseRenderOptions(argc, argv);
        switch (options.action) {
            case RenderAction::ShowHelp:
                std::fputs(kHelp, stdout);
                return ExitStatus::Success;
            case RenderAction::ShowVersion:
                std::fputs(vyne::versionText(kProgram).c_str(), stdout);
                return ExitStatus::Success;
            case RenderAction::Render:
                break;
        }
        ProgressLine progress(kProgram, ::isatty(STDERR_FILENO) != 0);
        renderScreens(options, progress);
        return ExitStatus::Success;
    });
}
