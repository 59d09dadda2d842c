/*
 * Streams a greyscale PNG through libpng to a caller's output function. The constructor creates
 * libpng's structures and writes everything ahead of the pixels, then come the rows from the top,
 * and finish closes the file. Each of these steps goes through State::run, which turns a libpng
 * failure into a C++ exception. State lives on the heap because libpng keeps its address for the
 * output callback.
 */
#include "codec/png_encoder.h"

#include <png.h>
#include <zlib.h>

#include <exception>
#include <string>

#include "codec/libpng_calls.h"
#include "codec/png_error.h"

namespace vyne::codec {

struct PngEncoder::State {
    Output output;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    // What the output threw, to be thrown again once libpng has given up.
    std::exception_ptr outputFailure;

    explicit State(Output out) : output(std::move(out)) {}
    ~State() { png_destroy_write_struct(&png, &info); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    template <class Call>
    void run(Call&& call) {
        if (libpng::guarded(png, call)) {
            return;
        }
        // Checked first, since a throwing output also ends in a libpng error, whose message would
        // hide the real cause.
        if (outputFailure) {
            std::rethrow_exception(outputFailure);
        }
        throw PngError(PngError::Kind::Failed, error);
    }
};

namespace {

// No exception may pass through libpng's C frames: the output's goes
// round them.
void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
    auto* state = static_cast<PngEncoder::State*>(png_get_io_ptr(png));
    try {
        state->output(bytes, count);
        return;
    } catch (...) {
        state->outputFailure = std::current_exception();
    }
    // Raised after the handler has ended, because png_error does not return.
    png_error(png, "output failed");
}

// Passed because libpng, given no flush function, would flush the State pointer as if it were a
// FILE.
void flushNothing(png_structp) {}

}  // namespace

PngEncoder::PngEncoder(Output output, const PngHeader& header, PngPacking packing)
    : state_(std::make_unique<State>(std::move(output))) {
    State& state = *state_;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.error, libpng::recordError,
                                        libpng::ignoreWarning);
    if (state.png != nullptr) {
        state.info = png_create_info_struct(state.png);
    }
    // One test covers both failures, as info stays null when png could not be made.
    if (state.info == nullptr) {
        throw PngError(PngError::Kind::OutOfMemory, "out of memory");
    }
    state.run([&state, &header, packing] {
        png_set_write_fn(state.png, &state, writeBytes, flushNothing);
        // libpng's own limit of a million rows stands below PNG's.
        png_set_user_limits(state.png, kMaxHeight, kMaxHeight);
        png_set_IHDR(state.png, state.info, header.width, header.height, header.bitDepth,
                     PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (header.density) {
            png_set_pHYs(state.png, state.info, header.density->across, header.density->down,
                         header.density->inMetres ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
        }
        if (packing == PngPacking::Smallest) {
            png_set_compression_level(state.png, Z_BEST_COMPRESSION);
            png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        }
        // Calls the output already, so the size, density and packing must be set by now.
        png_write_info(state.png, state.info);
    });
}

PngEncoder::~PngEncoder() = default;

void PngEncoder::writeRow(const std::uint8_t* row) {
    State& state = *state_;
    // Reads the row's width in bits rounded up to bytes: 10 pixels at depth 1 take 2 bytes.
    state.run([&state, row] { png_write_row(state.png, row); });
}

void PngEncoder::finish() {
    State& state = *state_;
    state.run([&state] { png_write_end(state.png, state.info); });
}

}  // namespace vyne::codec
