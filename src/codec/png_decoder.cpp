#include "codec/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "codec/png_error.h"

namespace vyne::codec {

struct PngDecoder::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> samples;
    // An interlaced picture can only be read whole: then samples holds all
    // its rows.
    bool whole = false;
    std::uint32_t nextRow = 0;

    State() = default;
    ~State() { png_destroy_read_struct(&png, &info, nullptr); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    [[noreturn]] void fail() const { throw PngError(PngError::Kind::Failed, error); }
};

namespace {

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed; the functions that set one hold nothing that a jump could
// skip.
void recordError(png_structp png, png_const_charp message) {
    static_cast<PngDecoder::State*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Sets every colour type up to come as 8-bit grey, with alpha when the
// picture has any transparency.
bool readHeader(png_structp png, png_infop info, std::FILE* stream, std::size_t signatureRead,
                bool& interlaced) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, stream);
    png_set_sig_bytes(png, static_cast<int>(signatureRead));
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) != 0) {
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    }
    interlaced = png_set_interlace_handling(png) > 1;
    png_read_update_info(png, info);
    return true;
}

bool readOneRow(png_structp png, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_row(png, row, nullptr);
    return true;
}

bool readWholeImage(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

}  // namespace

bool PngDecoder::isSignature(const std::uint8_t* bytes, std::size_t count) {
    return png_sig_cmp(bytes, 0, count) == 0;
}

PngDecoder::PngDecoder(std::FILE* stream, std::size_t signatureRead)
    : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, recordError, ignoreWarning);
    if (state.png != nullptr) {
        state.info = png_create_info_struct(state.png);
    }
    if (state.info == nullptr) {
        throw PngError(PngError::Kind::OutOfMemory, "out of memory");
    }
    if (!readHeader(state.png, state.info, stream, signatureRead, state.whole)) {
        state.fail();
    }
    width_ = png_get_image_width(state.png, state.info);
    height_ = png_get_image_height(state.png, state.info);
    channels_ = png_get_channels(state.png, state.info);
    state.rowBytes = png_get_rowbytes(state.png, state.info);
    if (!state.whole) {
        state.samples.resize(state.rowBytes);
        return;
    }
    state.samples.resize(state.rowBytes * height_);
    std::vector<png_bytep> rows(height_);
    for (std::uint32_t y = 0; y < height_; ++y) {
        rows[y] = state.samples.data() + state.rowBytes * y;
    }
    if (!readWholeImage(state.png, rows.data())) {
        state.fail();
    }
}

PngDecoder::~PngDecoder() = default;

const std::uint8_t* PngDecoder::nextRow() {
    State& state = *state_;
    if (state.whole) {
        return state.samples.data() + state.rowBytes * state.nextRow++;
    }
    if (!readOneRow(state.png, state.samples.data())) {
        state.fail();
    }
    return state.samples.data();
}

}  // namespace vyne::codec
