#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "fax/band_buffer.h"
#include "fax/column_kernel.h"
#include "fax/decode_outcome.h"
#include "fax/decode_position.h"
#include "fax/fax_format.h"
#include "model/graphics_page.h"

namespace vyne::fax {

// Who holds a full screen for the user: it is told the position of the
// screen, and answers whether to go on.
template <class Screens>
concept FaxScreens = requires(Screens screens, const DecodePosition& position) {
    { screens.screenFull(position) } -> std::same_as<PauseOutcome>;
};

// Where the decoder draws, as well.
template <class Surface>
concept FaxSurface = FaxScreens<Surface> && requires(Surface surface) {
    { surface.page() } -> std::same_as<GraphicsPage&>;
    surface.clearPage();
};

// The decoder's reads of a character, each a place of its own for a stream
// that reports failures; the end test is a place too.
enum class ReadPlace { Character, Selector, Parameter };

// A character stream with the end test that looks ahead. A stream that
// reports where a failure struck takes the place of each read as
// read(place).
template <class Stream>
concept FaxStream = requires(Stream stream) {
    { stream.atEnd() } -> std::same_as<bool>;
}
&&(
    requires(Stream stream) {
        { stream.read() } -> std::same_as<std::uint8_t>;
    } ||
    requires(Stream stream, ReadPlace place) {
        { stream.read(place) } -> std::same_as<std::uint8_t>;
    });

// A stream that can also show the characters it holds, all of them data.
template <class Stream>
concept BufferedFaxStream = FaxStream<Stream> && requires(Stream stream, std::size_t count) {
    { stream.buffered() } -> std::same_as<const std::uint8_t*>;
    { stream.bufferedCount() } -> std::same_as<std::size_t>;
    stream.consume(count);
};

template <FaxStream Stream>
std::uint8_t readFrom(Stream& stream, ReadPlace place) {
    if constexpr (requires { stream.read(place); }) {
        return stream.read(place);
    } else {
        return stream.read();
    }
}

// The decoder's steps on a position. Column characters are either taken one at
// a time (for streams that deliver one character at a time, such as the
// keyboard) or a run at a time from the stream's buffer, through the
// kernel's inner loops, and collected a band at a time. On a surface that
// only holds screens and draws nothing, the decoder follows the bands and
// screens alone, passing over the columns.
template <FaxScreens Surface, Thinning kThinning, ColumnKernel Kernel>
class Decoder {
public:
    Decoder(DecodePosition& position, Surface& surface)
        : position_(position), surface_(surface), band_(bandOf(surface)) {}

    // Decodes until the end of the data or until the user abandons the file.
    template <FaxStream Stream>
    DecodeOutcome run(Stream& stream) {
        for (;;) {
            if constexpr (BufferedFaxStream<Stream>) {
                if (const std::size_t available = stream.bufferedCount(); available > 1) {
                    const Taken taken = runBuffered(stream.buffered(), available);
                    if (taken.abandoned) {
                        return DecodeOutcome::Abandoned;
                    }
                    stream.consume(taken.count);
                }
                // The reads below may fetch from the file, and a fault there is
                // reported over the page as it stands: the band so far goes on
                // it first.
                if (stream.bufferedCount() < static_cast<std::size_t>(kSequenceLength)) {
                    flush();
                }
            } else {
                flush();
            }
            const std::uint8_t code = readFrom(stream, ReadPlace::Character);
            if (stream.atEnd()) {
                flush();
                return DecodeOutcome::EndOfFile;
            }
            if (!step(code, [&stream](ReadPlace place) { return readFrom(stream, place); })) {
                return DecodeOutcome::Abandoned;
            }
        }
    }

private:
    static constexpr bool kDraws = FaxSurface<Surface>;
    struct NoBand {};
    using Band = std::conditional_t<kDraws, BandBuffer<Kernel>, NoBand>;

    static Band bandOf(Surface& surface) {
        if constexpr (kDraws) {
            return Band(surface.page());
        } else {
            return NoBand{};
        }
    }

    struct Taken {
        std::size_t count;
        bool abandoned;
    };

    // One character that is not the last of the data: a column, or a control
    // sequence whose characters read(place) takes. Returns false when the
    // user abandoned the file at a full screen.
    template <class ReadCharacter>
    bool step(std::uint8_t code, ReadCharacter&& read) {
        if (code != kControl) {
            columns(&code, 0, 1);
            return true;
        }
        const std::uint8_t selector = read(ReadPlace::Selector);
        if (selector == kBandSelector && !nextBand()) {
            return false;
        }
        for (int i = 0; i < kParameterCount; ++i) {
            read(ReadPlace::Parameter);
        }
        // The selector itself is a column, drawn in every format.
        if constexpr (kDraws) {
            std::int64_t column = position_.column;
            std::uint64_t count = position_.columnCount;
            drawColumn(column, count, selector & kPatternMask);
            position_.column = column;
            position_.columnCount = count;
        }
        return true;
    }

    // Runs the steps over characters that all have a successor in the data,
    // stopping early at a control sequence that is not wholly there. Returns
    // how many were taken, and whether the user abandoned the file at a full
    // screen (then the stream must not be touched again). A call of its own
    // for each buffer: a JIT that replaces a function's code only at its next
    // call (V8 for WebAssembly) runs the optimised code from the next buffer
    // on, not from the next file.
    [[gnu::noinline]] Taken runBuffered(const std::uint8_t* data, std::size_t available) {
        std::size_t next = 0;
        const std::size_t decodable = available - 1;
        while (next < decodable) {
            next = columns(data, next, decodable);
            if (next == decodable || next + kSequenceLength - 1 >= available) {
                break;
            }
            const std::uint8_t* sequence = data + next + 1;
            if (!step(data[next], [&sequence](ReadPlace) { return *sequence++; })) {
                return {next, true};
            }
            next += kSequenceLength;
        }
        return {next, false};
    }

    // The column characters from data[next] on, up to the next "K" or to
    // end; returns where it stopped. Without drawing, they are passed over.
    std::size_t columns(const std::uint8_t* data, std::size_t next, std::size_t end) {
        if constexpr (kDraws) {
            return drawnColumns(data, next, end);
        } else {
            return nextControl(data, next, end);
        }
    }

    // The position and the count live in locals here, since the stores into
    // the band could alias the position.
    std::size_t drawnColumns(const std::uint8_t* data, std::size_t next, std::size_t end) {
        std::int64_t column = position_.column;
        std::uint64_t count = position_.columnCount;
        if (column <= kLastColumn) {
            const std::size_t room = Band::roomFrom(column);
            if constexpr (kThinning == Thinning::None) {
                const std::size_t taken =
                    Kernel::columnRun(data + next, end - next, band_.at(column), room);
                next += taken;
                column += static_cast<std::int64_t>(taken);
                count += taken;
            } else {
                const std::size_t taken = Kernel::thinnedRun(
                    data + next, end - next, band_.at(column), room, !dropped(count));
                next += taken;
                column += static_cast<std::int64_t>(taken / 2);
                count += taken;
            }
        }
        // What the kernel leaves: the characters up to a "K" in its last
        // block, up to the clipping, or at the end of the data.
        for (; next < end; ++next) {
            if (column > kLastColumn) {
                // Nothing but a control sequence counts until the next band.
                next = nextControl(data, next, end);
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
            drawColumn(column, count, patternOf(code));
        }
        position_.column = column;
        position_.columnCount = count;
        return next;
    }

    static std::size_t nextControl(const std::uint8_t* data, std::size_t next, std::size_t end) {
        const void* control = std::memchr(data + next, kControl, end - next);
        return control == nullptr
                   ? end
                   : static_cast<std::size_t>(static_cast<const std::uint8_t*>(control) - data);
    }

    void drawColumn(std::int64_t& column, std::uint64_t& count, std::uint8_t pattern) {
        band_.put(column, pattern);
        ++column;
        ++count;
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
        flush();
        position_.bandTop += kBandHeight;
        position_.column = 0;
        if (position_.bandTop > kLastBandTop) {
            position_.bandTop = 0;
            if (surface_.screenFull(std::as_const(position_)) == PauseOutcome::Abandon) {
                return false;
            }
            position_.nextScreen();
            if constexpr (kDraws) {
                surface_.clearPage();
            }
        }
        return true;
    }

    // Sets the columns collected so far on the page; the band goes on.
    void flush() {
        if constexpr (kDraws) {
            band_.flush(position_.bandTop, position_.column);
        }
    }

    DecodePosition& position_;
    Surface& surface_;
    [[no_unique_address]] Band band_;
};

// Draws a fax data stream band by band from the top-left corner of screen
// 1, handing each full screen to the surface. Returns at the end of the
// data, or when the user abandons the file at a full screen; the position
// is left where the decoder stood. The inner loops are the fastest kernel
// that the processor runs, unless one is named.
template <class Kernel = FastestColumns, FaxStream Stream, FaxSurface Surface>
DecodeOutcome decodeFaxStream(Stream& stream, DecodePosition& position, Surface& surface,
                              Thinning thinning) {
    if constexpr (std::is_same_v<Kernel, FastestColumns>) {
        return withFastestColumns([&]<ColumnKernel Fastest>() {
            return decodeFaxStream<Fastest>(stream, position, surface, thinning);
        });
    } else {
        static_assert(ColumnKernel<Kernel>);
        position.start();
        switch (thinning) {
            case Thinning::KeepEven:
                return Decoder<Surface, Thinning::KeepEven, Kernel>(position, surface).run(stream);
            case Thinning::KeepOdd:
                return Decoder<Surface, Thinning::KeepOdd, Kernel>(position, surface).run(stream);
            case Thinning::None:
                break;
        }
        return Decoder<Surface, Thinning::None, Kernel>(position, surface).run(stream);
    }
}

// Follows a fax data stream as decodeFaxStream does, drawing nothing: the
// screens are told each full screen just as a surface would be. The bands
// and screens of the position move as there, whatever the format; its
// column and count are left at the start.
template <FaxStream Stream, FaxScreens Screens>
DecodeOutcome followFaxScreens(Stream& stream, DecodePosition& position, Screens& screens) {
    position.start();
    return Decoder<Screens, Thinning::None, BuildColumns>(position, screens).run(stream);
}

}  // namespace vyne::fax
