#include "tools/picture_file.h"

#include <png.h>

#include <array>
#include <cstdint>

#include "tools/pbm_reader.h"
#include "tools/png_reader.h"
#include "tools/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr std::size_t kPbmMagicSize = 2;
constexpr char kPbmMark = 'P';
constexpr char kPlainPbm = '1';
constexpr char kRawPbm = '4';

std::unique_ptr<PictureReader> openReader(std::FILE* stream, const std::string& name) {
    std::array<std::uint8_t, PngReader::kSignatureSize> start{};
    const std::size_t got = std::fread(start.data(), 1, kPbmMagicSize, stream);
    if (got == kPbmMagicSize && start[0] == kPbmMark &&
        (start[1] == kPlainPbm || start[1] == kRawPbm)) {
        const auto kind = start[1] == kPlainPbm ? PbmReader::Kind::Plain : PbmReader::Kind::Raw;
        return std::make_unique<PbmReader>(stream, name, kind);
    }
    const std::size_t rest = PngReader::kSignatureSize - kPbmMagicSize;
    if (got == kPbmMagicSize && std::fread(start.data() + got, 1, rest, stream) == rest &&
        png_sig_cmp(start.data(), 0, start.size()) == 0) {
        return std::make_unique<PngReader>(stream, name, start.size());
    }
    if (std::ferror(stream) != 0) {
        throw ToolFailure(name, "read failed: " + systemReason());
    }
    throw ToolFailure(name, "not a PBM (P1 or P4) or PNG picture");
}

}  // namespace

PictureFile::PictureFile(const std::string& name)
    : displayName_(name == kStandardInput ? "standard input" : name) {
    if (name == kStandardInput) {
        stream_ = stdin;
    } else {
        stream_ = std::fopen(name.c_str(), "rb");
        if (stream_ == nullptr) {
            throw ToolFailure(name, "cannot open: " + systemReason());
        }
        owned_ = true;
    }
    try {
        reader_ = openReader(stream_, displayName_);
    } catch (...) {
        if (owned_) {
            std::fclose(stream_);
        }
        throw;
    }
}

PictureFile::~PictureFile() {
    reader_.reset();
    if (owned_) {
        std::fclose(stream_);
    }
}

}  // namespace vyne::tools
