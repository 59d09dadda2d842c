#include "tools/common/tiff_streams.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdarg>

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

std::FILE* streamOf(thandle_t handle) { return static_cast<std::FILE*>(handle); }

thread_local int lastStreamError = 0;

tmsize_t readBytes(thandle_t handle, void* bytes, tmsize_t size) {
    return static_cast<tmsize_t>(
        std::fread(bytes, 1, static_cast<std::size_t>(size), streamOf(handle)));
}

tmsize_t writeBytes(thandle_t handle, void* bytes, tmsize_t size) {
    const std::size_t wrote =
        std::fwrite(bytes, 1, static_cast<std::size_t>(size), streamOf(handle));
    if (wrote != static_cast<std::size_t>(size)) {
        lastStreamError = errno;
        return -1;
    }
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    if (::fseeko(streamOf(handle), static_cast<off_t>(offset), whence) != 0) {
        lastStreamError = errno;
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(::ftello(streamOf(handle)));
}

int keepOpen(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) {
    std::FILE* const stream = streamOf(handle);
    std::fflush(stream);
    struct stat status {};
    if (::fstat(::fileno(stream), &status) != 0) {
        return 0;
    }
    return static_cast<toff_t>(status.st_size);
}

int noMapping(thandle_t, void**, toff_t*) { return 0; }
void noUnmapping(thandle_t, void*, toff_t) {}

int recordError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    *static_cast<std::string*>(user) = text.data();
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle openTiffOver(std::FILE* stream, const std::string& name, const char* mode,
                        std::string& error, std::size_t largestAllocation) {
    lastStreamError = 0;
    TIFFOpenOptions* const options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        throw ToolFailure(name, "out of memory");
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, recordError, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(largestAllocation));
    TiffHandle tiff(TIFFClientOpenExt(name.c_str(), mode, stream, readBytes, writeBytes, seekTo,
                                      keepOpen, sizeOf, noMapping, noUnmapping, options));
    TIFFOpenOptionsFree(options);
    return tiff;
}

int lastTiffStreamError() { return lastStreamError; }

}  // namespace vyne::tools
