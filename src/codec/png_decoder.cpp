#include "codec/png_decoder.h"

#include <png.h>

#include <string>
#include <vector>

#include "codec/libpng_calls.h"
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

    template <class Call>
    void run(Call&& call) {
        if (!libpng::guarded(png, call)) {
            throw PngError(PngError::Kind::Failed, error);
        }
    }
};

bool PngDecoder::isSignature(const std::uint8_t* bytes, std::size_t count) {
    return png_sig_cmp(bytes, 0, count) == 0;
}

PngDecoder::PngDecoder(std::FILE* stream, std::size_t signatureRead)
    : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.error, libpng::recordError,
                                       libpng::ignoreWarning);
    if (state.png != nullptr) {
        state.info = png_create_info_struct(state.png);
    }
    if (state.info == nullptr) {
        throw PngError(PngError::Kind::OutOfMemory, "out of memory");
    }
    // Every colour type comes as 8-bit grey, with alpha when the picture
    // has any transparency.
    state.run([&state, stream, signatureRead] {
        png_init_io(state.png, stream);
        png_set_sig_bytes(state.png, static_cast<int>(signatureRead));
        png_read_info(state.png, state.info);
        const png_byte colourType = png_get_color_type(state.png, state.info);
        png_set_expand(state.png);
        png_set_strip_16(state.png);
        if ((colourType & PNG_COLOR_MASK_COLOR) != 0) {
            png_set_rgb_to_gray_fixed(state.png, 1, -1, -1);
        }
        state.whole = png_set_interlace_handling(state.png) > 1;
        png_read_update_info(state.png, state.info);
    });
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
    state.run([&state, &rows] { png_read_image(state.png, rows.data()); });
}

PngDecoder::~PngDecoder() = default;

const std::uint8_t* PngDecoder::nextRow() {
    State& state = *state_;
    if (state.whole) {
        return state.samples.data() + state.rowBytes * state.nextRow++;
    }
    state.run([&state] { png_read_row(state.png, state.samples.data(), nullptr); });
    return state.samples.data();
}

}  // namespace vyne::codec
