#include "tools/write/png_writer.h"

#include <csetjmp>

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr int kBitDepth = 1;

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed; these wrappers hold nothing that a jump could skip.
void recordError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool writeHeader(png_structp png, png_infop info, std::FILE* stream, std::uint32_t width,
                 std::uint32_t height) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, stream);
    // libpng's own limit of a million rows stands below PNG's.
    png_set_user_limits(png, PngWriter::kMaxHeight, PngWriter::kMaxHeight);
    png_set_IHDR(png, info, width, height, kBitDepth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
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

PngWriter::PngWriter(OutputFile& file, std::uint32_t width, std::uint64_t height)
    : file_(file), grey_(bytesPerRow(width)) {
    if (height > kMaxHeight) {
        throw ToolFailure(file_.displayName(), "too tall for a PNG picture");
    }
    handles_.png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, recordError, ignoreWarning);
    if (handles_.png != nullptr) {
        handles_.info = png_create_info_struct(handles_.png);
    }
    if (handles_.info == nullptr) {
        throw ToolFailure(file_.displayName(), "out of memory");
    }
    if (!writeHeader(handles_.png, handles_.info, file_.stream(), width,
                     static_cast<std::uint32_t>(height))) {
        fail();
    }
}

void PngWriter::fail() const { throw ToolFailure(file_.displayName(), "write failed: " + error_); }

// In PNG greyscale a set bit is white.
void PngWriter::writeRow(const std::uint8_t* row) {
    for (std::size_t i = 0; i < grey_.size(); ++i) {
        grey_[i] = static_cast<std::uint8_t>(~row[i]);
    }
    if (!writeOneRow(handles_.png, grey_.data())) {
        fail();
    }
}

void PngWriter::finish() {
    if (!writeEnd(handles_.png, handles_.info)) {
        fail();
    }
}

}  // namespace vyne::tools
