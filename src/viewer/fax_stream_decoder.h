#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "services/failure_code.h"
#include "services/graphics_page.h"
#include "viewer/outcomes.h"
#include "viewer/view_state.h"

namespace vyne {

class Console;
class FileService;

// Where the decoder draws, and who holds a full screen for the user. On go
// on, screenFull has already moved the screen number on and reset the
// column count.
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

// A stream that can also show the characters it holds, all of them data.
template <class Stream>
concept BufferedFaxStream = FaxStream<Stream> && requires(Stream stream, std::size_t count) {
    { stream.buffered() } -> std::same_as<const std::uint8_t*>;
    { stream.bufferedCount() } -> std::same_as<std::size_t>;
    stream.consume(count);
};

namespace fax {

// The decoder's calls of the file services, each its own place in a
// failure report.
inline constexpr CallSite kCharacterRead = CallSite::current();
inline constexpr CallSite kEndTest = CallSite::current();
inline constexpr CallSite kSelectorRead = CallSite::current();
inline constexpr CallSite kParameterRead = CallSite::current();

// Tells a stream that reports failures which call comes next.
template <FaxStream Stream>
void callFrom(Stream& stream, const CallSite& site) {
    if constexpr (requires { stream.callFrom(site); }) {
        stream.callFrom(site);
    }
}

inline constexpr std::uint8_t kControl = 'K';
inline constexpr std::uint8_t kBandSelector = 'c';
inline constexpr int kParameterCount = 4;
inline constexpr int kSequenceLength = 2 + kParameterCount;
inline constexpr int kBandHeight = 6;
inline constexpr int kLastBandTop = 189;          // a band change past this fills the screen
inline constexpr std::int64_t kLastColumn = 640;  // columns past this are clipped
inline constexpr std::uint8_t kPatternMask = 63;
inline constexpr std::uint8_t kValueZero = 48;

inline std::uint8_t patternOf(std::uint8_t code) {
    return static_cast<std::uint8_t>(code - kValueZero) & kPatternMask;
}

// Collects the column patterns of one band, one byte a column, and sets
// their pixels on the page a band at a time: eight columns make one byte
// of each of the six pixel rows. Pattern bit 5 is the top row of the band
// and bit 0 the bottom row.
class BandBuffer {
public:
    explicit BandBuffer(GraphicsPage& page) : page_(page) { patterns_.fill(0); }

    // A column from 0 to 640; column 640 lies beyond the page and is
    // never set on it.
    void put(std::int64_t column, std::uint8_t pattern) {
        patterns_[static_cast<std::size_t>(column)] = pattern;
    }

    void putAnywhere(std::int64_t column, std::uint8_t pattern) {
        if (column < GraphicsPage::kWidth) {
            put(column, pattern);
        }
    }

    // Sets the pixels of the columns before end on the band at bandTop and
    // empties the buffer.
    void flush(int bandTop, std::int64_t end) {
        const int columns =
            end < GraphicsPage::kWidth ? static_cast<int>(end) : GraphicsPage::kWidth;
        for (int first = 0; first < columns; first += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, patterns_.data() + first, sizeof eight);
            if (eight == 0) {
                continue;
            }
            std::memset(patterns_.data() + first, 0, sizeof eight);
            for (int row = 0; row < kBandHeight; ++row) {
                page_.row(bandTop + row)[first >> 3] |= rowByte(eight, kBandHeight - 1 - row);
            }
        }
    }

private:
    // Gathers bit `bit` of each of eight little-endian bytes into one byte,
    // the first byte's bit becoming bit 7.
    static std::uint8_t rowByte(std::uint64_t eight, int bit) {
        static_assert(std::endian::native == std::endian::little);
        constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
        constexpr std::uint64_t kGather = 0x8040201008040201ULL;
        return static_cast<std::uint8_t>((((eight >> bit) & kLowBits) * kGather) >> 56);
    }

    GraphicsPage& page_;
    // A whole number of 8-byte groups, with room for column 640.
    std::array<std::uint8_t, GraphicsPage::kWidth + 8> patterns_{};
};

enum class Thinning { None, KeepEven, KeepOdd };

inline Thinning thinningOf(float format) {
    if (format == 2.0F) {
        return Thinning::KeepEven;
    }
    if (format == 3.0F) {
        return Thinning::KeepOdd;
    }
    return Thinning::None;
}

// The decoder's steps on a ViewState. Column characters are either drawn
// at once (for streams that deliver one character at a time, such as the
// keyboard) or collected a band at a time.
template <FaxSurface Surface, Thinning kThinning>
class Decoder {
public:
    Decoder(ViewState& state, Surface& surface)
        : state_(state), surface_(surface), band_(surface.page()) {}

    // A column character that is not the last of the data.
    void column(std::uint8_t code) {
        if (state_.column > kLastColumn) {
            return;
        }
        if (dropped(state_.columnCount)) {
            ++state_.columnCount;
            return;
        }
        band_.put(state_.column, patternOf(code));
        ++state_.column;
        ++state_.columnCount;
    }

    // The control sequence after its "K", its characters taken by
    // read(site). Returns false when the user abandoned the file at a full
    // screen.
    template <class ReadCharacter>
    bool control(ReadCharacter&& read) {
        const std::uint8_t selector = read(kSelectorRead);
        if (selector == kBandSelector && !nextBand()) {
            return false;
        }
        for (int i = 0; i < kParameterCount; ++i) {
            read(kParameterRead);
        }
        band_.putAnywhere(state_.column, selector & kPatternMask);
        ++state_.column;
        ++state_.columnCount;
        return true;
    }

    // Runs the main step over characters that all have a successor in the
    // data, stopping early at a control sequence that is not wholly there.
    // Returns how many were taken, and whether the user abandoned the file
    // at a full screen (then the stream must not be touched again).
    struct Taken {
        std::size_t count;
        bool abandoned;
    };
    Taken run(const std::uint8_t* data, std::size_t available) {
        std::size_t next = 0;
        const std::size_t decodable = available - 1;
        while (next < decodable) {
            next = runColumns(data, next, decodable);
            if (next == decodable) {
                break;
            }
            if (next + kSequenceLength - 1 >= available) {
                break;
            }
            const std::uint8_t* sequence = data + next + 1;
            if (!control([&sequence](const CallSite&) { return *sequence++; })) {
                return {next, true};
            }
            next += kSequenceLength;
        }
        return {next, false};
    }

    // Sets the columns collected so far on the page; the band goes on.
    void flush() { band_.flush(state_.bandTop, state_.column); }

private:
    // The column characters from data[next] on, up to the next "K" or to
    // end; returns where it stopped. The position and the count live in
    // locals here, since the stores into the band could alias the state.
    std::size_t runColumns(const std::uint8_t* data, std::size_t next, std::size_t end) {
        std::int64_t column = state_.column;
        std::uint64_t count = state_.columnCount;
        for (; next < end; ++next) {
            if (column > kLastColumn) {
                // Nothing but a control sequence counts until the next band.
                const void* control = std::memchr(data + next, kControl, end - next);
                next = control == nullptr ? end
                                          : static_cast<std::size_t>(
                                                static_cast<const std::uint8_t*>(control) - data);
                break;
            }
            const std::uint8_t code = data[next];
            if (code == kControl) {
                break;
            }
            if (dropped(count)) {
                ++count;
                continue;
            }
            band_.put(column, patternOf(code));
            ++column;
            ++count;
        }
        state_.column = column;
        state_.columnCount = count;
        return next;
    }

    static bool dropped(std::uint64_t count) {
        const bool odd = (count & 1U) != 0;
        if constexpr (kThinning == Thinning::KeepEven) {
            return odd;
        } else if constexpr (kThinning == Thinning::KeepOdd) {
            return !odd;
        } else {
            return false;
        }
    }

    bool nextBand() {
        band_.flush(state_.bandTop, state_.column);
        state_.bandTop += kBandHeight;
        state_.column = 0;
        if (state_.bandTop > kLastBandTop) {
            state_.bandTop = 0;
            if (surface_.screenFull(state_) == PauseOutcome::Abandon) {
                return false;
            }
            surface_.clearPage();
        }
        return true;
    }

    ViewState& state_;
    Surface& surface_;
    BandBuffer band_;
};

// Whether reading one step, a control sequence at most, may go past what
// the stream holds.
template <FaxStream Stream>
bool mayFetch(Stream& stream) {
    if constexpr (BufferedFaxStream<Stream>) {
        return stream.bufferedCount() < static_cast<std::size_t>(kSequenceLength);
    } else {
        return true;
    }
}

template <Thinning kThinning, FaxStream Stream, FaxSurface Surface>
DecodeOutcome decodeWith(Stream& stream, ViewState& state, Surface& surface) {
    Decoder<Surface, kThinning> decoder(state, surface);
    for (;;) {
        if constexpr (BufferedFaxStream<Stream>) {
            if (const std::size_t available = stream.bufferedCount(); available > 1) {
                const auto taken = decoder.run(stream.buffered(), available);
                if (taken.abandoned) {
                    return DecodeOutcome::Abandoned;
                }
                stream.consume(taken.count);
            }
        }
        // The reads below may fetch from the file, and a fault there is
        // reported over the page as it stands: the band so far goes on it
        // first.
        if (mayFetch(stream)) {
            decoder.flush();
        }
        callFrom(stream, kCharacterRead);
        const std::uint8_t code = stream.read();
        callFrom(stream, kEndTest);
        if (stream.atEnd()) {
            decoder.flush();
            return DecodeOutcome::EndOfFile;
        }
        if (code == kControl) {
            const auto read = [&stream](const CallSite& site) {
                callFrom(stream, site);
                return stream.read();
            };
            if (!decoder.control(read)) {
                return DecodeOutcome::Abandoned;
            }
        } else {
            decoder.column(code);
        }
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
    switch (fax::thinningOf(state.format)) {
        case fax::Thinning::KeepEven:
            return fax::decodeWith<fax::Thinning::KeepEven>(stream, state, surface);
        case fax::Thinning::KeepOdd:
            return fax::decodeWith<fax::Thinning::KeepOdd>(stream, state, surface);
        case fax::Thinning::None:
            break;
    }
    return fax::decodeWith<fax::Thinning::None>(stream, state, surface);
}

// The viewer's decoder: file number 1 onto the console's graphics page,
// with the screen pause at every full screen.
DecodeOutcome FaxStreamDecoder(Console& console, FileService& files, ViewState& state);

}  // namespace vyne
