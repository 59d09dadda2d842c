#pragma once

#include <png.h>

#include <csetjmp>
#include <string>

namespace vyne::codec::libpng {

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed. The error pointer of each libpng structure here is the
// string that keeps the last message.
inline void recordError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

inline void ignoreWarning(png_structp, png_const_charp) {}

// Runs call, which calls into libpng and holds nothing that a jump could
// skip; false when libpng failed in it.
template <class Call>
bool guarded(png_structp png, Call&& call) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    call();
    return true;
}

}  // namespace vyne::codec::libpng
