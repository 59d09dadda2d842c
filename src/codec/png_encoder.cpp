#include "codec/png_encoder.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <exception>
#include <string>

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

    [[noreturn]] void fail() const {
        if (outputFailure) {
            std::rethrow_exception(outputFailure);
        }
        throw PngError(PngError::Kind::Failed, error);
    }
};

namespace {

using State = PngEncoder::State;

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed; the functions that set one hold nothing that a jump could
// skip, and no exception may pass through libpng's C frames.
void recordError(png_structp png, png_const_charp message) {
    static_cast<State*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
    auto* state = static_cast<State*>(png_get_io_ptr(png));
    try {
        state->output(bytes, count);
        return;
    } catch (...) {
        state->outputFailure = std::current_exception();
    }
    png_error(png, "output failed");
}

void flushNothing(png_structp) {}

bool writeHeader(State& state, const PngHeader& header, PngPacking packing) {
    if (setjmp(png_jmpbuf(state.png))) {
        return false;
    }
    png_set_write_fn(state.png, &state, writeBytes, flushNothing);
    // libpng's own limit of a million rows stands below PNG's.
    png_set_user_limits(state.png, PngEncoder::kMaxHeight, PngEncoder::kMaxHeight);
    png_set_IHDR(state.png, state.info, header.width, header.height, header.bitDepth,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (packing == PngPacking::Smallest) {
        png_set_compression_level(state.png, Z_BEST_COMPRESSION);
        png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(state.png, state.info);
    return true;
}

bool writeOneRow(png_structp png, const std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_write_row(png, row);
    return true;
}

bool writeEnd(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

PngEncoder::PngEncoder(Output output, const PngHeader& header, PngPacking packing)
    : state_(std::make_unique<State>(std::move(output))) {
    state_->png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, state_.get(), recordError, ignoreWarning);
    if (state_->png != nullptr) {
        state_->info = png_create_info_struct(state_->png);
    }
    if (state_->info == nullptr) {
        throw PngError(PngError::Kind::OutOfMemory, "out of memory");
    }
    if (!writeHeader(*state_, header, packing)) {
        state_->fail();
    }
}

PngEncoder::~PngEncoder() = default;

void PngEncoder::writeRow(const std::uint8_t* row) {
    if (!writeOneRow(state_->png, row)) {
        state_->fail();
    }
}

void PngEncoder::finish() {
    if (!writeEnd(state_->png, state_->info)) {
        state_->fail();
    }
}

}  // namespace vyne::codec
