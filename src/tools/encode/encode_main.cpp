#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/command_line.h"
#include "tools/common/tool_main.h"
#include "tools/encode/encode_command.h"
#include "tools/output/interrupt_cleanup.h"

namespace {

constexpr const char* kProgram = "vyne-encode";
const std::string kHelpOption = "--help";
const std::string kVersionOption = "--version";
const std::string kPageOption = "--page";
const std::string kFitOption = "--fit";
constexpr std::size_t kOperandCount = 2;

constexpr const char* kHelp =
    "Usage: vyne-encode [--fit] [--page N] INPUT OUTPUT\n"
    "Writes the PBM (P1 or P4), PNG or TIFF picture INPUT as the fax data file\n"
    "OUTPUT, which the viewer draws as that picture in format 1: black is drawn,\n"
    "white is not. - as INPUT reads standard input, as OUTPUT writes standard\n"
    "output.\n"
    "\n"
    "  --fit       scale each page to 640 pixels across, in pixels twice as tall\n"
    "              as wide, and diffuse its greys into ink\n"
    "  --page N    only the page N of a TIFF, from 1 (default every page)\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "A TIFF may have any compression and colours that libtiff reads; its pages\n"
    "stand one below the other. Without --fit each pixel is one pixel of the\n"
    "page, ink when darker than middle grey: a picture wider than the page (640\n"
    "pixels) is cut at its edge, with a warning; a taller one goes on over\n"
    "further screens of 192 rows.\n"
    "\n"
    "Drawn back, a picture encoded without --fit comes out exactly, padded with\n"
    "white to whole screens, except in column 0 of every band of six rows after\n"
    "the first, up to the last band with ink or the first band of the last\n"
    "screen: each band change draws its selector column there, so that column\n"
    "shows the band's rows 0, 4 and 5 black and rows 1 to 3 white, whatever the\n"
    "picture holds; the band's own columns start at column 1.\n"
    "\n"
    "Exit status: 0 done, 1 failure, 2 usage error.\n";

std::uint32_t pageOf(const std::string& text) {
    const std::optional<unsigned long> page = vyne::tools::countOf(text, UINT32_MAX);
    if (!page) {
        throw vyne::tools::UsageError(kPageOption + ": " + vyne::quotedName(text) +
                                      " is not a page number");
    }
    return static_cast<std::uint32_t>(*page);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vyne::tools;
    interrupt_cleanup::install();
    return runTool(kProgram, [&] {
        const vyne::host::CommandWords line =
            splitCommandLine(argc, argv, {kHelpOption, kVersionOption, kFitOption}, {kPageOption});
        EncodeOptions options;
        // The first of --help and --version decides.
        for (const vyne::host::CommandWords::Option& option : line.options) {
            if (option.name == kPageOption) {
                options.page = pageOf(*option.value);
                continue;
            }
            if (option.name == kFitOption) {
                options.fit = true;
                continue;
            }
            return option.name == kHelpOption ? printHelp(kProgram, kHelp) : printVersion(kProgram);
        }
        requireTaken(line);
        if (line.operands.size() != kOperandCount) {
            throw UsageError("expected INPUT and OUTPUT");
        }
        encodePicture(line.operands[0], options, line.operands[1],
                      warningsOnStandardError(kProgram));
        return ExitStatus::Success;
    });
}
