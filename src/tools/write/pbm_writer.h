#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/output/output_file.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

// Binary PBM (P4): the header, then the rows as they come. PBM's own bit
// order and colours are those of BitmapWriter, so rows are copied as they
// stand.
class PbmWriter : public BitmapWriter {
public:
    PbmWriter(OutputFile& file, std::uint32_t width, std::uint64_t height);
    // A picture whose height is only known once every row is written: the
    // header keeps room for any height and is filled in at finish, which
    // needs a file that can be rewritten.
    PbmWriter(OutputFile& file, std::uint32_t width);

    void writeRow(const std::uint8_t* row) override;
    void writeRows(const std::uint8_t* rows, std::size_t count, std::size_t rowBytes) override;
    void finish() override;

private:
    OutputFile& file_;
    std::uint32_t width_;
    std::size_t rowBytes_;
    bool heightLater_ = false;
    std::uint64_t rows_ = 0;
};

}  // namespace vyne::tools
