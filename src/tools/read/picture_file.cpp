#include "tools/read/picture_file.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/program_entry.h"
#include "tools/common/standard_streams.h"
#include "tools/common/tool_failure.h"
#include "tools/read/pbm_reader.h"
#include "tools/read/picture_signature.h"
#include "tools/read/png_reader.h"
#include "tools/read/read_failure.h"
#include "tools/read/tiff_reader.h"

namespace vyne::tools {

namespace {

constexpr std::size_t kPbmMagicSize = 2;
constexpr char kPbmMark = 'P';
constexpr char kPlainPbm = '1';
constexpr char kRawPbm = '4';
// A TIFF begins with its byte order, "II" or "MM", and 42 in that order;
// a BigTIFF with 43.
constexpr std::size_t kTiffMagicSize = 4;
constexpr std::size_t kCopyBytes = 1 << 16;

// A TIFF file, classic or big, by the first kTiffMagicSize bytes.
bool isTiff(const std::array<std::uint8_t, PngReader::kSignatureSize>& start) {
    const std::optional<std::string_view> format = pictureFormatOf(start.data(), kTiffMagicSize);
    return format == "TIFF" || format == "BigTIFF";
}

// A stream that cannot go back to its start is copied, from its first
// bytes on, into an unnamed temporary file, for libtiff to seek in.
std::FILE* seekableCopy(std::FILE* stream, const std::uint8_t* start, std::size_t startSize,
                        const std::string& name) {
    std::FILE* const copy = std::tmpfile();
    if (copy == nullptr) {
        throw ToolFailure(name, "cannot create a temporary file: " + systemReason());
    }
    std::array<char, kCopyBytes> bytes{};
    bool copied = std::fwrite(start, 1, startSize, copy) == startSize;
    for (std::size_t got = 0;
         copied && (got = std::fread(bytes.data(), 1, bytes.size(), stream)) != 0;) {
        copied = std::fwrite(bytes.data(), 1, got, copy) == got;
    }
    if (!copied || std::ferror(stream) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
        const std::string reason = systemReason();
        std::fclose(copy);
        throw ToolFailure(name, "read failed: " + reason);
    }
    return copy;
}

void checkOnePage(std::uint32_t page, const std::string& name) {
    if (page != 1) {
        throw ToolFailure(name, "has no page " + std::to_string(page));
    }
}

}  // namespace

std::unique_ptr<PictureReader> PictureFile::openReader(std::uint32_t page,
                                                       std::uint32_t columnLimit) {
    std::FILE* const stream = stream_;
    const std::string& name = displayName_;
    std::array<std::uint8_t, PngReader::kSignatureSize> start{};
    const std::size_t got = std::fread(start.data(), 1, kPbmMagicSize, stream);
    if (got == kPbmMagicSize && start[0] == kPbmMark &&
        (start[1] == kPlainPbm || start[1] == kRawPbm)) {
        checkOnePage(page, name);
        const auto kind = start[1] == kPlainPbm ? PbmReader::Kind::Plain : PbmReader::Kind::Raw;
        return std::make_unique<PbmReader>(stream, name, kind, columnLimit);
    }
    const std::size_t more = kTiffMagicSize - kPbmMagicSize;
    if (got == kPbmMagicSize && std::fread(start.data() + got, 1, more, stream) == more &&
        isTiff(start)) {
        if (std::fseek(stream, 0, SEEK_SET) == 0) {
            return std::make_unique<TiffReader>(stream, name, page, columnLimit);
        }
        std::clearerr(stream);
        copy_ = seekableCopy(stream, start.data(), kTiffMagicSize, name);
        return std::make_unique<TiffReader>(copy_, name, page, columnLimit);
    }
    const std::size_t rest = PngReader::kSignatureSize - kTiffMagicSize;
    if (got == kPbmMagicSize &&
        std::fread(start.data() + kTiffMagicSize, 1, rest, stream) == rest &&
        codec::PngDecoder::isSignature(start.data(), start.size())) {
        checkOnePage(page, name);
        return std::make_unique<PngReader>(stream, name, start.size(), columnLimit);
    }
    failReading(stream, name, "not a PBM (P1 or P4) or PNG picture, nor a TIFF one");
}

PictureFile::PictureFile(const std::string& name, std::optional<std::uint32_t> page,
                         std::uint32_t columnLimit)
    : displayName_(shownName(name, STDIN_FILENO)), pageChosen_(page.has_value()) {
    if (name == kStandardInput) {
        refuseClosedStream(STDIN_FILENO);
        stream_ = stdin;
    } else {
        refuseClosedStream(name);
        stream_ = std::fopen(name.c_str(), "rb");
        if (stream_ == nullptr) {
            throw ToolFailure(displayName_, "cannot open: " + systemReason());
        }
        owned_ = true;
    }
    try {
        reader_ = openReader(page.value_or(1), columnLimit);
    } catch (...) {
        closeStreams();
        throw;
    }
}

PictureFile::~PictureFile() {
    reader_.reset();
    closeStreams();
}

void PictureFile::closeStreams() {
    if (owned_) {
        std::fclose(stream_);
    }
    if (copy_ != nullptr) {
        std::fclose(copy_);
    }
}

}  // namespace vyne::tools
