#include "tools/write/pbm_writer.h"

#include <string>

namespace vyne::tools {

namespace {

// Room for the digits of any 64-bit height, blanks in front: PBM allows
// any run of white space between the fields of its header.
constexpr std::size_t kHeightField = 20;

std::string header(std::uint32_t width, const std::string& height) {
    return "P4\n" + std::to_string(width) + " " + height + "\n";
}

std::string paddedHeight(std::uint64_t height) {
    const std::string digits = std::to_string(height);
    return std::string(kHeightField - digits.size(), ' ') + digits;
}

}  // namespace

PbmWriter::PbmWriter(OutputFile& file, std::uint32_t width, std::uint64_t height)
    : file_(file), width_(width), rowBytes_(bytesPerRow(width)) {
    const std::string text = header(width, std::to_string(height));
    file_.write(text.data(), text.size());
}

PbmWriter::PbmWriter(OutputFile& file, std::uint32_t width)
    : file_(file), width_(width), rowBytes_(bytesPerRow(width)), heightLater_(true) {
    const std::string text = header(width, paddedHeight(0));
    file_.write(text.data(), text.size());
}

void PbmWriter::writeRow(const std::uint8_t* row) {
    file_.write(row, rowBytes_);
    ++rows_;
}

// Rows packed as tightly as PBM packs them go out in one piece.
void PbmWriter::writeRows(const std::uint8_t* rows, std::size_t count, std::size_t rowBytes) {
    if (rowBytes != rowBytes_) {
        BitmapWriter::writeRows(rows, count, rowBytes);
        return;
    }
    file_.write(rows, count * rowBytes);
    rows_ += count;
}

void PbmWriter::finish() {
    if (heightLater_) {
        const std::string text = header(width_, paddedHeight(rows_));
        file_.rewrite(0, text.data(), text.size());
    }
}

}  // namespace vyne::tools
