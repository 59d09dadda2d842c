#pragma once

#include <cstdint>

#include "tools/bitmap_writer.h"
#include "tools/output_file.h"

namespace vyne::tools {

// Binary PBM (P4): the header, then the rows as they come. PBM's own bit
// order and colours are those of BitmapWriter, so rows are copied as they
// stand.
class PbmWriter : public BitmapWriter {
  public:
    PbmWriter(OutputFile& file, std::uint32_t width, std::uint64_t height);

    void writeRow(const std::uint8_t* row) override;
    void finish() override {}

  private:
    OutputFile& file_;
    std::uint32_t rowBytes_;
};

}  // namespace vyne::tools
