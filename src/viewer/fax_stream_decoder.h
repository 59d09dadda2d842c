#pragma once

#include <concepts>
#include <cstdint>

#include "services/graphics_page.h"
#include "viewer/outcomes.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;
class FileService;

// Where the decoder draws, and who holds a full screen for the user.
template <class Surface>
concept FaxSurface = requires(Surface surface, ViewState& state) {
    { surface.page() } -> std::same_as<GraphicsPage&>;
    { surface.screenFull(state) } -> std::same_as<PauseOutcome>;
    surface.clearPage();
};

// A character stream with the end test that looks ahead.
template <class Stream>
concept FaxStream = requires(Stream stream) {
    { stream.read() } -> std::same_as<std::uint8_t>;
    { stream.atEnd() } -> std::same_as<bool>;
};

namespace fax {

inline constexpr std::uint8_t kControl = 'K';
inline constexpr std::uint8_t kBandSelector = 'c';
inline constexpr int kParameterCount = 4;
inline constexpr int kBandHeight = 6;
inline constexpr int kLastBandTop = 189;  // a band change past this fills the screen
inline constexpr std::int64_t kLastColumn = 640;  // columns past this are clipped
inline constexpr std::uint8_t kPatternMask = 63;
inline constexpr std::uint8_t kValueZero = 48;

// Pattern bit 5 is the top row of the band and bit 0 the bottom row.
inline void drawColumn(GraphicsPage& page, std::int64_t column, int bandTop, unsigned pattern) {
    if (column >= GraphicsPage::kWidth) {
        return;
    }
    std::uint8_t* cell = page.row(bandTop) + (column >> 3);
    const auto mask = static_cast<std::uint8_t>(0x80U >> (column & 7));
    for (int row = 0; row < kBandHeight; ++row) {
        const unsigned bit = (pattern >> (kBandHeight - 1 - row)) & 1U;
        cell[row * GraphicsPage::kBytesPerRow] |= static_cast<std::uint8_t>(mask & -bit);
    }
}

}  // namespace fax

// Draws a fax data stream band by band, handing each full screen to the
// surface. Returns at the end of the data, or when the user abandons the
// file at a full screen.
template <FaxStream Stream, FaxSurface Surface>
DecodeOutcome decodeFaxStream(Stream& stream, ViewState& state, Surface& surface) {
    state.column = 0;
    state.bandTop = 0;
    state.screenNumber = 1;
    state.columnCount = 0;
    const bool keepEven = state.format == 2.0F;
    const bool keepOdd = state.format == 3.0F;
    GraphicsPage& page = surface.page();

    for (;;) {
        const std::uint8_t code = stream.read();
        if (stream.atEnd()) {
            return DecodeOutcome::EndOfFile;
        }
        if (code == fax::kControl) {
            const std::uint8_t selector = stream.read();
            if (selector == fax::kBandSelector) {
                state.bandTop += fax::kBandHeight;
                state.column = 0;
                if (state.bandTop > fax::kLastBandTop) {
                    state.bandTop = 0;
                    if (surface.screenFull(state) == PauseOutcome::Abandon) {
                        return DecodeOutcome::Abandoned;
                    }
                    surface.clearPage();
                }
            }
            for (int i = 0; i < fax::kParameterCount; ++i) {
                stream.read();
            }
            fax::drawColumn(page, state.column, state.bandTop, selector & fax::kPatternMask);
            ++state.column;
            ++state.columnCount;
            continue;
        }
        if (state.column > fax::kLastColumn) {
            continue;
        }
        const bool odd = (state.columnCount & 1U) != 0;
        if ((keepEven && odd) || (keepOdd && !odd)) {
            ++state.columnCount;
            continue;
        }
        fax::drawColumn(page, state.column, state.bandTop,
                        static_cast<std::uint8_t>(code - fax::kValueZero) & fax::kPatternMask);
        ++state.column;
        ++state.columnCount;
    }
}

// The viewer's decoder: file number 1 onto the console's graphics page,
// with the screen pause at every full screen.
DecodeOutcome FaxStreamDecoder(Console& console, FileService& files, ViewState& state);

}  // namespace vyne
