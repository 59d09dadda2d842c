#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/output/output_file.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// How the pages of a format that has the choice hold their pictures:
// CCITT Group 4, deflate (Flate in PDF) or as they are.
enum class Compression { Group4, Deflate, None };

// What the writer of a format is given.
struct ScreenOutput {
    OutputFile& file;
    // How many screens the input brings, when they were counted first.
    std::optional<std::uint64_t> screens;
    // For a format with a choice of compression: the one asked for, else
    // the format's own.
    Compression compression = Compression::None;
};

// Whether a format needs the number of screens before it writes the first.
enum class CountFirst {
    Never,
    // Only when the file cannot be gone back on to fill the number in.
    UnlessRewritable,
    Always,
};

// One format that vyne-render writes. A new format is a row of the table
// in output_format.cpp and its writer.
struct OutputFormat {
    // The type names that --to and an output name's ending take, in either
    // case; messages show the first.
    std::span<const std::string_view> names;
    // The ending that its files get, with its dot.
    std::string_view ending;
    CountFirst countFirst;
    // The compressions that --compression may choose, the format's own
    // first; none for a format without the choice.
    std::span<const Compression> compressions;
    // The writer of the screens into the output; screens is there when
    // countFirst asks for it.
    std::unique_ptr<ScreenWriter> (*makeWriter)(const ScreenOutput& output);
};

// The format a type name says, in either case; none for any other.
const OutputFormat* outputFormatNamed(std::string_view type);

// The format that an output name asks for by its ending, which is one of
// the type names after a dot, or "-" for PBM on standard output; none for
// any other.
const OutputFormat* outputFormatOf(std::string_view name);

// The first type names, "png, pbm, ...", and every ending that names take,
// ".png, .pbm, ... or .pdf", for messages.
std::string typeNamesText();
std::string endingsText();

// The compression a name of --compression says ("g4", "deflate", "none"),
// in either case; none for any other.
std::optional<Compression> compressionNamed(std::string_view name);
// "g4, deflate, none", and the first type names of the formats that take
// the compression, "tif or pdf", for messages.
std::string compressionNamesText();
std::string typesTakingText(Compression compression);

// Whether the format takes the compression; and the one a conversion into
// it uses: the one asked for, else the format's own.
bool takesCompression(const OutputFormat& format, Compression compression);
Compression compressionFor(const OutputFormat& format, std::optional<Compression> asked);

}  // namespace vyne::tools
