#include "tools/encode/band_writer.h"

#include <algorithm>
#include <cstring>

namespace vyne::tools {

namespace {

constexpr std::uint64_t kBandsPerScreen = fax::kScreenRows / fax::kBandHeight;

bool isBlank(const fax::BandRows& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const auto& row) {
        return std::all_of(row.begin(), row.end(), [](std::uint8_t byte) { return byte == 0; });
    });
}

}  // namespace

void BandWriter::addRow(const std::uint8_t* row) {
    std::memcpy(rows_[static_cast<std::size_t>(rowsFilled_)].data(), row, rows_[0].size());
    if (++rowsFilled_ == fax::kBandHeight) {
        endBand();
    }
}

void BandWriter::endBand() {
    const bool startsScreen = bands_ % kBandsPerScreen == 0;
    ++bands_;
    if (isBlank(rows_) && !startsScreen) {
        ++blanksHeld_;
    } else {
        const fax::BandRows blank{};
        for (; blanksHeld_ > 0; --blanksHeld_) {
            writeBand(blank);
        }
        writeBand(rows_);
    }
    rows_ = {};
    rowsFilled_ = 0;
}

void BandWriter::writeBand(const fax::BandRows& rows) {
    fax::appendBand(data_, rows, anyWritten_);
    anyWritten_ = true;
    file_.write(data_.data(), data_.size());
    data_.clear();
}

void BandWriter::finish() {
    if (rowsFilled_ > 0) {
        endBand();
    }
    fax::appendDataEnd(data_);
    file_.write(data_.data(), data_.size());
    data_.clear();
}

}  // namespace vyne::tools
