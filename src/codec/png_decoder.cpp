#include "codec/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codec/libpng_calls.h"
#include "codec/png_error.h"
#include "codec/png_header.h"

namespace vyne::codec {

namespace {

constexpr int kPasses = 7;
// The widest pixel that libpng's transforms pass through on the way to
// grey: 16-bit RGBA.
constexpr std::uint64_t kWidestPixelBytes = 8;
// Chunks whose contents are of no use here and could each take megabytes
// once decompressed: profiles, palettes of suggestions, text, Exif. Each
// name is followed by a NUL, as libpng wants the list.
constexpr png_byte kIgnoredChunks[] = "iCCP\0sPLT\0tEXt\0zTXt\0iTXt\0eXIf";
constexpr int kIgnoredChunkCount = 6;

}  // namespace

struct PngDecoder::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    bool interlaced = false;
    bool started = false;
    std::uint64_t rawRowBytes = 0;
    std::vector<std::uint8_t> row;
    // An interlaced picture comes pass by pass, so it is gathered whole
    // before its first row, each row cut at the kept columns.
    std::vector<std::uint8_t> gathered;
    std::size_t gatheredRowBytes = 0;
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
    bool alpha = false;
    state.run([&state, &alpha, stream, signatureRead] {
        png_init_io(state.png, stream);
        png_set_sig_bytes(state.png, static_cast<int>(signatureRead));
        // What a picture may cost is weighed by bytesToRead, not by
        // libpng's smaller default limits.
        png_set_user_limits(state.png, kPngMaxSide, kPngMaxSide);
        png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks,
                                    kIgnoredChunkCount);
        png_read_info(state.png, state.info);
        const png_byte colourType = png_get_color_type(state.png, state.info);
        alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                png_get_valid(state.png, state.info, PNG_INFO_tRNS) != 0;
        png_set_expand(state.png);
        png_set_strip_16(state.png);
        if ((colourType & PNG_COLOR_MASK_COLOR) != 0) {
            png_set_rgb_to_gray_fixed(state.png, 1, -1, -1);
        }
    });
    width_ = png_get_image_width(state.png, state.info);
    height_ = png_get_image_height(state.png, state.info);
    channels_ = alpha ? 2 : 1;
    state.interlaced =
        png_get_interlace_type(state.png, state.info) != PNG_INTERLACE_NONE && height_ > 0;
    const std::uint64_t rawPixelBits = std::uint64_t{png_get_bit_depth(state.png, state.info)} *
                                       png_get_channels(state.png, state.info);
    state.rawRowBytes = (rawPixelBits * width_ + 7) / 8;
    png_uint_32 across = 0;
    png_uint_32 down = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(state.png, state.info, &across, &down, &unit) != 0) {
        density_ = PngDensity{across, down, unit == PNG_RESOLUTION_METER};
    }
}

PngDecoder::~PngDecoder() = default;

std::uint64_t PngDecoder::bytesToRead(std::uint32_t columns) const {
    // libpng keeps the row being read, at its widest, and the previous row
    // as it came; the caller gets the row as grey.
    const std::uint64_t libpngRows = kWidestPixelBytes * width_ + state_->rawRowBytes;
    const std::uint64_t row = std::uint64_t{width_} * channels_;
    const std::uint64_t gathered = state_->interlaced ? std::uint64_t{std::min(width_, columns)} *
                                                            channels_ * std::uint64_t{height_}
                                                      : 0;
    return libpngRows + row + gathered;
}

void PngDecoder::start() {
    State& state = *state_;
    state.started = true;
    state.run([&state] { png_read_update_info(state.png, state.info); });
    if (png_get_channels(state.png, state.info) != channels_) {
        throw PngError(PngError::Kind::Failed, "unexpected channels after the transforms");
    }
    state.row.resize(png_get_rowbytes(state.png, state.info));
    if (!state.interlaced) {
        return;
    }
    const std::uint32_t kept = std::min(width_, keptColumns_);
    state.gatheredRowBytes = std::size_t{kept} * channels_;
    state.gathered.resize(state.gatheredRowBytes * height_);
    // Without libpng's interlace handling each pass comes as a picture of
    // its own, a row of its pixels at the start of the row buffer; the
    // passes that hold no pixel are left out.
    for (int pass = 0; pass < kPasses; ++pass) {
        const std::uint32_t passColumns = PNG_PASS_COLS(width_, pass);
        const std::uint32_t passRows = PNG_PASS_ROWS(height_, pass);
        if (passColumns == 0 || passRows == 0) {
            continue;
        }
        for (std::uint32_t passRow = 0; passRow < passRows; ++passRow) {
            state.run([&state] { png_read_row(state.png, state.row.data(), nullptr); });
            std::uint8_t* const target =
                state.gathered.data() +
                state.gatheredRowBytes * PNG_ROW_FROM_PASS_ROW(std::size_t{passRow}, pass);
            for (std::uint32_t i = 0; i < passColumns; ++i) {
                const std::uint32_t x = PNG_COL_FROM_PASS_COL(i, pass);
                if (x >= kept) {
                    break;
                }
                std::copy_n(state.row.data() + std::size_t{i} * channels_, channels_,
                            target + std::size_t{x} * channels_);
            }
        }
    }
}

const std::uint8_t* PngDecoder::nextRow() {
    State& state = *state_;
    if (!state.started) {
        start();
    }
    if (state.interlaced) {
        return state.gathered.data() + state.gatheredRowBytes * state.nextRow++;
    }
    state.run([&state] { png_read_row(state.png, state.row.data(), nullptr); });
    return state.row.data();
}

}  // namespace vyne::codec
