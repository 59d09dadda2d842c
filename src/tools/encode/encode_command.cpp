#include "tools/encode/encode_command.h"

#include <algorithm>

#include "fax/fax_encoder.h"
#include "tools/output/output_file.h"
#include "tools/read/picture_file.h"

namespace vyne::tools {

void encodePicture(const std::string& input, std::uint32_t page, const std::string& output,
                   const Warn& warn) {
    PictureFile picture(input, page);
    PictureReader& reader = picture.reader();
    const std::uint32_t columns = std::min<std::uint32_t>(reader.width(), fax::kPageWidth);
    if (reader.width() > columns) {
        warn(picture.displayName() + ": " + std::to_string(reader.width()) +
             " pixels wide; cut at the page edge, " + std::to_string(fax::kPageWidth));
    }
    OutputNames names;
    names.protectInput(input);
    OutputFile file(output, names);
    const std::uint64_t height = reader.height();
    std::string data;
    for (std::uint64_t top = 0; top < height; top += fax::kBandHeight) {
        fax::BandRows rows{};
        for (std::uint64_t y = top; y < std::min<std::uint64_t>(height, top + fax::kBandHeight);
             ++y) {
            reader.readRow(rows[y - top].data(), columns);
        }
        fax::appendBand(data, rows, top != 0);
        file.write(data.data(), data.size());
        data.clear();
    }
    fax::appendDataEnd(data);
    file.write(data.data(), data.size());
    file.commit();
}

}  // namespace vyne::tools
