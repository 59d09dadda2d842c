#include "tools/pbm_writer.h"

#include <string>

namespace vyne::tools {

PbmWriter::PbmWriter(OutputFile& file, std::uint32_t width, std::uint64_t height)
    : file_(file), rowBytes_(bytesPerRow(width)) {
    const std::string header = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    file_.write(header.data(), header.size());
}

void PbmWriter::writeRow(const std::uint8_t* row) {
    file_.write(row, rowBytes_);
}

}  // namespace vyne::tools
