#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "codec/png_decoder.h"
#include "codec/png_error.h"
#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A PNG picture of any colour type, read as grey with alpha and laid over
// white paper.
class PngReader : public PictureReader {
public:
    static constexpr std::size_t kSignatureSize = codec::PngDecoder::kSignatureSize;

    // The first signatureRead bytes of the signature have been read and
    // checked already. Throws ToolFailure when the header is damaged, or
    // when the rows, cut at columnLimit, cannot be read within the read
    // memory limit.
    PngReader(std::FILE* stream, std::string name, std::size_t signatureRead,
              std::uint32_t columnLimit);

    std::uint32_t width() const override { return decoder_.width(); }
    std::uint32_t height() const override { return decoder_.height(); }
    std::optional<PictureResolution> resolution() const override;
    void readRow(std::uint8_t* greys) override;

private:
    static codec::PngDecoder open(std::FILE* stream, const std::string& name,
                                  std::size_t signatureRead);
    [[noreturn]] void fail(const codec::PngError& error) const;

    std::FILE* stream_;
    std::string name_;
    codec::PngDecoder decoder_;
};

}  // namespace vyne::tools
