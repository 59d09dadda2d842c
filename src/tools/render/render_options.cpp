#include "tools/render/render_options.h"

#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include "services/field_rules.h"
#include "tools/common/command_line.h"
#include "tools/common/tool_failure.h"
#include "tools/output/output_file.h"
#include "tools/render/fax_source.h"

namespace vyne::tools {

namespace {

const std::string kFormat = "--format";
const std::string kPages = "--pages";
const std::string kTo = "--to";
const std::string kOutputDirectory = "--output-dir";
const std::string kJobs = "--jobs";
const std::string kCompression = "--compression";
const std::string kHelp = "--help";
const std::string kVersion = "--version";
constexpr std::size_t kOperandCount = 2;
// The page files of a batch: the base name, a dash and the screen number.
constexpr std::string_view kBatchPageNumber = "-%03d";
// What a batch writes unless --to says otherwise.
constexpr std::string_view kBatchType = "png";

// The format as the viewer reads its answer to the format prompt.
float formatOf(const std::string& text) {
    const NumberField field = readNumberField(Text(text));
    if (const float* number = std::get_if<float>(&field)) {
        return *number;
    }
    if (std::holds_alternative<FieldOverflow>(field)) {
        throw UsageError(kFormat + ": " + quotedName(text) + " is too large");
    }
    throw UsageError(kFormat + ": " + quotedName(text) + " is not a number");
}

const OutputFormat* typeOf(const std::string& text) {
    if (const OutputFormat* format = outputFormatNamed(text)) {
        return format;
    }
    throw UsageError(kTo + ": " + quotedName(text) + " is none of " + typeNamesText());
}

Compression compressionOf(const std::string& text) {
    if (const std::optional<Compression> compression = compressionNamed(text)) {
        return *compression;
    }
    throw UsageError(kCompression + ": " + quotedName(text) + " is none of " +
                     compressionNamesText());
}

// Throws UsageError when the format has no such choice.
void checkCompression(const RenderOptions& options, const std::string& name) {
    const OutputFormat& format = *options.imageFormat;
    if (options.compression && !takesCompression(format, *options.compression)) {
        throw UsageError(kCompression + " " + name + " goes with " +
                         typesTakingText(*options.compression) + ", not " +
                         std::string(format.names.front()));
    }
}

unsigned jobsOf(const std::string& text) {
    const std::optional<unsigned long> count = countOf(text, RenderOptions::kMostJobs);
    if (!count) {
        throw UsageError(kJobs + ": " + quotedName(text) + " is not a count from 1 to " +
                         std::to_string(RenderOptions::kMostJobs));
    }
    return static_cast<unsigned>(*count);
}

std::string baseNameOf(const std::string& input) {
    return std::filesystem::path(input).stem().string();
}

// A name as it stands in a page pattern: every % doubled.
std::string literalInPattern(const std::string& name) {
    std::string text;
    for (const char c : name) {
        text += c;
        if (c == '%') {
            text += c;
        }
    }
    return text;
}

void checkBatch(const RenderOptions& options) {
    std::map<std::string, std::string> inputOf;
    for (const std::string& input : options.inputs) {
        if (input == FaxSource::kStandardInput) {
            throw UsageError("- cannot be read in a batch");
        }
        const std::string base = baseNameOf(input);
        if (base.empty()) {
            throw UsageError(quotedName(input) + " has no file name");
        }
        const auto [at, added] = inputOf.emplace(base, input);
        if (!added) {
            const RenderOptions job = batchJob(options, input);
            std::string message = quotedName(at->second) + " and " + quotedName(input);
            message += " would both be written as ";
            message +=
                job.pages ? quotedName(job.pages->nameOf(1)) + " and on" : quotedName(job.output);
            throw UsageError(message);
        }
    }
}

void setSingleOutput(RenderOptions& options, bool pages, const OutputFormat* type) {
    options.imageFormat = type != nullptr ? type : outputFormatOf(options.output);
    if (options.imageFormat == nullptr) {
        throw UsageError(quotedName(options.output) + " does not end in " + endingsText() +
                         ", nor is it - (--to names the type)");
    }
    if (pages) {
        if (options.output == OutputFile::kStandardOutput) {
            throw UsageError(kPages + " cannot write to standard output");
        }
        options.pages = PagePattern::parse(options.output);
        if (!options.pages) {
            throw UsageError(kPages + ": " + quotedName(options.output) +
                             " must hold one %d for the page number and no other % conversion");
        }
    }
}

}  // namespace

RenderOptions parseRenderOptions(int argc, const char* const* argv) {
    const host::CommandWords line =
        splitCommandLine(argc, argv, {kPages, kHelp, kVersion},
                         {kFormat, kTo, kOutputDirectory, kJobs, kCompression});
    RenderOptions options;
    bool pages = false;
    const OutputFormat* type = nullptr;
    std::optional<std::string> directory;
    std::string compressionName;
    for (const host::CommandWords::Option& option : line.options) {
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
        } else if (option.name == kTo) {
            type = typeOf(*option.value);
        } else if (option.name == kOutputDirectory) {
            directory = *option.value;
        } else if (option.name == kJobs) {
            options.jobs = jobsOf(*option.value);
        } else if (option.name == kCompression) {
            options.compression = compressionOf(*option.value);
            compressionName = *option.value;
        } else {
            pages = true;
        }
    }
    requireTaken(line);
    if (directory) {
        if (line.operands.empty()) {
            throw UsageError("expected at least one INPUT");
        }
        options.action = RenderAction::RenderBatch;
        options.outputDirectory = *directory;
        options.inputs = line.operands;
        options.imageFormat = type != nullptr ? type : outputFormatNamed(kBatchType);
        options.pagesEach = pages;
        checkCompression(options, compressionName);
        checkBatch(options);
        return options;
    }
    if (options.jobs != 0) {
        throw UsageError(kJobs + " goes with " + kOutputDirectory);
    }
    if (line.operands.size() != kOperandCount) {
        throw UsageError("expected INPUT and OUTPUT");
    }
    options.input = line.operands[0];
    options.output = line.operands[1];
    setSingleOutput(options, pages, type);
    checkCompression(options, compressionName);
    return options;
}

RenderOptions batchJob(const RenderOptions& batch, const std::string& input) {
    RenderOptions job;
    job.format = batch.format;
    job.imageFormat = batch.imageFormat;
    job.compression = batch.compression;
    job.input = input;
    const std::filesystem::path directory(batch.outputDirectory);
    const std::string base = baseNameOf(input);
    const std::string ending(batch.imageFormat->ending);
    job.output = (directory / (base + ending)).string();
    if (batch.pagesEach) {
        job.pages = PagePattern::parse(literalInPattern((directory / base).string()) +
                                       std::string(kBatchPageNumber) + ending);
    }
    return job;
}

}  // namespace vyne::tools
