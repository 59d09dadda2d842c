#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "codec/png_decoder.h"
#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A PNG picture of any colour type, read as grey with alpha and turned
// into ink and paper: a pixel is ink when, laid over white paper, it is
// darker than middle grey.
class PngReader : public PictureReader {
public:
    static constexpr std::size_t kSignatureSize = codec::PngDecoder::kSignatureSize;

    // The first signatureRead bytes of the signature have been read and
    // checked already. Throws ToolFailure when the header is damaged.
    PngReader(std::FILE* stream, std::string name, std::size_t signatureRead);

    std::uint32_t width() const override { return decoder_.width(); }
    std::uint32_t height() const override { return decoder_.height(); }
    void readRow(std::uint8_t* row, std::uint32_t columns) override;

private:
    static codec::PngDecoder open(std::FILE* stream, const std::string& name,
                                  std::size_t signatureRead);

    std::string name_;
    codec::PngDecoder decoder_;
};

}  // namespace vyne::tools
