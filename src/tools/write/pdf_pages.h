#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "tools/output/output_file.h"
#include "tools/write/flate_coder.h"
#include "tools/write/group4_coder.h"
#include "tools/write/output_format.h"
#include "tools/write/screen_image.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// A PDF written as the screens come: one page a screen, sized so that its
// 640 x 192 pixels stand at a fax's normal-mode resolution, each page one
// one-bit grey image compressed with Flate (FlateDecode), CCITT Group 4
// (CCITTFaxDecode) or not at all. The page tree, which counts the pages,
// and the cross-reference table follow the last page, so that only the
// place of each object is kept. The output file must have nothing written
// to it before.
class PdfPages : public ScreenWriter {
public:
    // Throws ToolFailure.
    PdfPages(OutputFile& file, Compression compression);

    void takeScreen(const GraphicsPage& page) override;
    void finish() override;

private:
    static constexpr std::size_t kScreenBytes =
        std::size_t{kScreenRows} * GraphicsPage::kBytesPerRow;

    void put(std::string_view text);
    void put(std::span<const std::uint8_t> bytes);
    void beginObject(std::uint64_t number);
    // The bytes of a screen's image, and the entries of the image's
    // dictionary that say how to read them.
    std::span<const std::uint8_t> imageOf(const GraphicsPage& page);
    std::string_view filterOf() const;

    OutputFile& file_;
    Compression compression_;
    std::uint64_t written_ = 0;
    // Where object n begins, at n - 1.
    std::vector<std::uint64_t> offsets_;
    std::uint64_t pages_ = 0;
    // The screen's rows with white as 1, as a grey image holds them.
    std::array<std::uint8_t, kScreenBytes> grey_{};
    std::unique_ptr<FlateCoder> flate_;
    std::unique_ptr<Group4Coder> group4_;
};

}  // namespace vyne::tools
