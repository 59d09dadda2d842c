// The page in the kitty graphics protocol: each rect one PNG image, sent in
// base64 chunks and placed at the rect's first cell without moving the
// cursor.
//
// Images pile up in the terminal until they are deleted, so the protocol
// remembers which image shows in each cell: a new image goes on top of the
// older ones (same z-index, higher id), and an older image that no longer
// shows in any cell is deleted with its data.
//
// While any image lies under the text, kitty repaints only the cells that
// an image covers: elsewhere the pixels of its earlier frames stay and new
// characters are blended over them (the prompt line would show every
// earlier prompt at once). So a ground of one black pixel, stretched over
// the whole grid, lies under the page's images as long as they show.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/terminal/base64.h"
#include "host/terminal/kitty_chunks.h"
#include "host/terminal/page_scaling.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/png_encoding.h"
#include "host/terminal/terminal_sequences.h"
#include "model/screen_model.h"

namespace vyne::host {

namespace {

constexpr char kGraphicsCommand = 'G';
// Transmit and place a PNG, keep the cursor where it is, answer nothing;
// under the text layer, so that the cursor of a line input shows over it.
constexpr std::string_view kPlacePng = "a=T,f=100,C=1,q=2,z=-1";
constexpr std::string_view kQuiet = "q=2";
// The ground: one black pixel (raw RGB) stretched over the grid's cells,
// under the page's images, placed without moving the cursor (so a placement
// on the prompt line cannot scroll).
constexpr std::string_view kPlaceGround = "a=T,f=24,s=1,v=1,C=1,q=2,z=-2";
constexpr std::string_view kBlackPixel = "AAAA";
constexpr std::size_t kChunkSize = 4096;
// Far from the small numbers other programs tend to pick.
constexpr std::uint32_t kGroundId = 0x56590000U;
constexpr std::uint32_t kFirstImageId = kGroundId + 1;
constexpr std::uint32_t kNoImage = 0;

class KittyProtocol : public PixelProtocol {
public:
    std::string_view name() const override { return "kitty"; }

    std::string draw(const GraphicsPage& page, CellRect rect, CellPixels cell) override {
        ScaledRect drawing(page, rect, cell);
        const std::vector<std::uint8_t> png = encodePng(drawing);
        if (png.empty()) {
            return {};
        }
        const std::uint32_t id = nextId_++;
        std::string out = moveTo(drawing.rect().firstRow, drawing.rect().firstColumn);
        out += chunkedCommands(base64(png), std::string(kPlacePng) + ",i=" + std::to_string(id) +
                                                ",c=" + std::to_string(drawing.columns()) +
                                                ",r=" + std::to_string(drawing.rows()));
        cover(drawing.rect(), id);
        out += deleteHidden();
        return out;
    }

    std::string erase() override {
        std::string out;
        for (const std::uint32_t id : shown_) {
            out += deleteCommand(id);
        }
        if (groundLaid_) {
            out += deleteCommand(kGroundId);
            groundLaid_ = false;
        }
        shown_.clear();
        shownIn_.fill(kNoImage);
        return out;
    }

    std::string ground() override {
        if (groundLaid_) {
            return {};
        }
        groundLaid_ = true;
        std::string out = moveTo(1, 1);
        out += command(std::string(kPlaceGround) + ",i=" + std::to_string(kGroundId) +
                           ",c=" + std::to_string(ScreenModel::kColumns) +
                           ",r=" + std::to_string(ScreenModel::kRows),
                       kBlackPixel);
        return out;
    }

private:
    static std::string command(std::string_view keys, std::string_view payload = {}) {
        std::string body(1, kGraphicsCommand);
        body += keys;
        if (!payload.empty()) {
            body += ';';
            body += payload;
        }
        return apc(body);
    }

    static std::string deleteCommand(std::uint32_t id) {
        return command("a=d,d=I,i=" + std::to_string(id) + "," + std::string(kQuiet));
    }

    void cover(const CellRect& rect, std::uint32_t id) {
        for (int row = rect.firstRow; row <= rect.lastRow; ++row) {
            const auto first = shownIn_.begin() + (row - 1) * ScreenModel::kColumns;
            std::fill(first + (rect.firstColumn - 1), first + rect.lastColumn, id);
        }
        shown_.push_back(id);
    }

    std::string deleteHidden() {
        std::string out;
        std::erase_if(shown_, [&](std::uint32_t id) {
            const bool hidden = std::find(shownIn_.begin(), shownIn_.end(), id) == shownIn_.end();
            if (hidden) {
                out += deleteCommand(id);
            }
            return hidden;
        });
        return out;
    }

    std::array<std::uint32_t, ScreenModel::kRows * ScreenModel::kColumns> shownIn_{};
    std::vector<std::uint32_t> shown_;
    std::uint32_t nextId_ = kFirstImageId;
    bool groundLaid_ = false;
};

}  // namespace

std::string chunkedCommands(std::string_view payload, std::string_view firstKeys) {
    std::string out;
    out.reserve(payload.size() + payload.size() / kChunkSize * 24 + firstKeys.size() + 16);
    for (std::size_t at = 0; at < payload.size(); at += kChunkSize) {
        const bool more = at + kChunkSize < payload.size();
        out += kApcStart;
        out += kGraphicsCommand;
        out += at == 0 ? firstKeys : kQuiet;
        out += more ? ",m=1;" : ",m=0;";
        out += payload.substr(at, kChunkSize);
        out += kStringTerminator;
    }
    return out;
}

std::unique_ptr<PixelProtocol> makeKittyProtocol() { return std::make_unique<KittyProtocol>(); }

}  // namespace vyne::host
