#include "tools/render_options.h"

#include <variant>

#include "services/field_rules.h"
#include "tools/command_line.h"
#include "tools/output_file.h"
#include "tools/tool_failure.h"

namespace vyne::tools {

namespace {

const std::string kFormat = "--format";
const std::string kPages = "--pages";
const std::string kHelp = "--help";
const std::string kVersion = "--version";
constexpr std::size_t kOperandCount = 2;

// The format as the viewer reads its answer to the format prompt.
float formatOf(const std::string& text) {
    const NumberField field = readNumberField(Text(text));
    if (const float* number = std::get_if<float>(&field)) {
        return *number;
    }
    if (std::holds_alternative<FieldOverflow>(field)) {
        throw UsageError(kFormat + ": '" + text + "' is too large");
    }
    throw UsageError(kFormat + ": '" + text + "' is not a number");
}

}  // namespace

RenderOptions parseRenderOptions(int argc, const char* const* argv) {
    const CommandLine line = CommandLine::split(argc, argv, {kPages, kHelp, kVersion}, {kFormat});
    RenderOptions options;
    bool pages = false;
    for (const CommandLine::Option& option : line.options) {
        if (option.name == kHelp) {
            options.action = RenderAction::ShowHelp;
            return options;
        }
        if (option.name == kVersion) {
            options.action = RenderAction::ShowVersion;
            return options;
        }
        if (option.name == kFormat) {
            options.format = formatOf(*option.value);
        } else {
            pages = true;
        }
    }
    if (line.operands.size() != kOperandCount) {
        throw UsageError("expected INPUT and OUTPUT");
    }
    options.input = line.operands[0];
    options.output = line.operands[1];
    const std::optional<ImageFormat> imageFormat = imageFormatOf(options.output);
    if (!imageFormat) {
        throw UsageError("'" + options.output + "' does not end in .pbm or .png, nor is it -");
    }
    options.imageFormat = *imageFormat;
    if (pages) {
        if (options.output == OutputFile::kStandardOutput) {
            throw UsageError(kPages + " cannot write to standard output");
        }
        options.pages = PagePattern::parse(options.output);
        if (!options.pages) {
            throw UsageError(kPages + ": '" + options.output +
                             "' must hold one %d for the page number and no other % conversion");
        }
    }
    return options;
}

}  // namespace vyne::tools
