#pragma once

#include <cstdint>
#include <string>

#include "fax/fax_encoder.h"
#include "tools/output/output_file.h"

namespace vyne::tools {

// Writes the rows of a picture, as many as come, as fax data: a band of
// six rows after another, the last one padded with paper. Blank bands are
// held back until a band with ink follows, so that the blank bands at the
// end of the last screen are left out, and with them the selector columns
// their band changes would draw; the first band of every screen is written
// even when blank, so that the picture keeps its screens.
class BandWriter {
public:
    explicit BandWriter(OutputFile& file) : file_(file) {}

    // The next row, packed as BitmapWriter rows and cut at the page width.
    void addRow(const std::uint8_t* row);
    // Writes the last band and the end of the data.
    void finish();

private:
    void endBand();
    void writeBand(const fax::BandRows& rows);

    OutputFile& file_;
    fax::BandRows rows_{};
    int rowsFilled_ = 0;
    // Bands ended, written or held back.
    std::uint64_t bands_ = 0;
    std::uint64_t blanksHeld_ = 0;
    bool anyWritten_ = false;
    std::string data_;
};

}  // namespace vyne::tools
