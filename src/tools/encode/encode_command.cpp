#include "tools/encode/encode_command.h"

#include <array>
#include <vector>

#include "fax/fax_encoder.h"
#include "tools/common/tool_failure.h"
#include "tools/encode/band_writer.h"
#include "tools/encode/error_diffusion.h"
#include "tools/encode/fit_scaler.h"
#include "tools/output/output_file.h"
#include "tools/read/picture_file.h"

namespace vyne::tools {

namespace {

constexpr auto kPageWidth = static_cast<std::uint32_t>(fax::kPageWidth);

using PageRow = std::array<std::uint8_t, GraphicsPage::kBytesPerRow>;

std::string pageName(const PictureFile& picture, std::uint32_t page) {
    return page > 1 ? picture.displayName() + ", page " + std::to_string(page)
                    : picture.displayName();
}

// Each pixel darker than middle grey is ink; the columns past the page
// edge are not read. A page no pixel wide has no rows to give, however
// many it declares.
void cutPage(PictureReader& page, BandWriter& bands) {
    if (page.width() == 0) {
        return;
    }
    std::vector<std::uint8_t> greys(page.columns());
    for (std::uint32_t y = 0; y < page.height(); ++y) {
        page.readRow(greys.data());
        PageRow row{};
        for (std::size_t x = 0; x < greys.size(); ++x) {
            if (greys[x] < kMiddleGrey) {
                row[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
            }
        }
        bands.addRow(row.data());
    }
}

void fitPage(PictureReader& page, const std::string& name, BandWriter& bands) {
    FitScaler scaler(page, kPageWidth);
    if (scaler.rows() > kMostFittedRows) {
        throw ToolFailure(name, "a picture of " + std::to_string(page.width()) + " x " +
                                    std::to_string(page.height()) + " pixels fits the page as " +
                                    std::to_string(scaler.rows()) + " rows, more than " +
                                    std::to_string(kMostFittedRows));
    }
    ErrorDiffusion diffusion(kPageWidth);
    for (std::uint64_t y = 0; y < scaler.rows(); ++y) {
        PageRow row{};
        diffusion.toInk(scaler.nextRow(), row.data());
        bands.addRow(row.data());
    }
}

}  // namespace

void encodePicture(const std::string& input, const EncodeOptions& options,
                   const std::string& output, const Warn& warn) {
    PictureFile picture(input, options.page, options.fit ? PictureFile::kWholeRows : kPageWidth);
    OutputNames names;
    names.protectInput(input);
    OutputFile file(output, names);
    BandWriter bands(file);
    std::uint32_t page = options.page.value_or(1);
    do {
        PictureReader& reader = picture.reader();
        if (options.fit) {
            fitPage(reader, pageName(picture, page), bands);
        } else {
            if (reader.width() > kPageWidth) {
                warn(pageName(picture, page) + ": " + std::to_string(reader.width()) +
                     " pixels wide; cut at the page edge, " + std::to_string(kPageWidth));
            }
            cutPage(reader, bands);
        }
        ++page;
    } while (picture.nextPage());
    bands.finish();
    file.commit();
}

}  // namespace vyne::tools
