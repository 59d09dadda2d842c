// The work of the picture readers' fuzz targets, each of which includes
// this once: arbitrary bytes as a picture file, read as vyne-encode reads
// it, cut at the page edge or whole for --fit, every page or one. Checks,
// whatever the bytes hold, that the reading fails only as ToolFailure and
// never holds more than kMemoryBound of memory at once: every allocation
// made while reading is counted through the sanitizers' allocation hooks.
#pragma once

#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's AddressSanitizer runtime has the hooks, its headers do not declare
// them (the replay of the seeds in the sanitized test build).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/tool_failure.h"
#include "tools/encode/error_diffusion.h"
#include "tools/encode/fit_scaler.h"
#include "tools/read/picture_file.h"

namespace picture_reading {

// vyne-encode's bound: the readers hold at most 48 MiB, libraries' small
// state and the rows handed on come on top.
constexpr std::int64_t kMemoryBound = std::int64_t{64} << 20;
constexpr std::uint32_t kPageWidth = 640;
// Each run reads at most this many pixels of a page, and fits only pages
// of no more pixels and rows, to keep it short: the readers' work on a page
// of many pixels is the same as on one of few, and the time that reading
// takes follows from the size of the file.
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 20;
constexpr std::uint64_t kMostFittedRows = 256;

inline bool counting = false;
inline std::int64_t held = 0;

inline void overBound() {
    static const char kMessage[] = "picture reading holds more than its memory bound\n";
    (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    std::abort();
}

inline void countAllocation(const volatile void*, std::size_t size) {
    if (counting) {
        held += static_cast<std::int64_t>(size);
        if (held > kMemoryBound) {
            overBound();
        }
    }
}

inline void countRelease(const volatile void* pointer) {
    if (counting && pointer != nullptr) {
        held -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
    }
}

// The file the bytes are written into, named as a path for PictureFile.
inline int fileDescriptor = -1;

inline void start() {
    __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease);
    fileDescriptor = ::memfd_create("picture", 0);
    if (fileDescriptor < 0) {
        std::abort();
    }
}

inline void readRows(vyne::tools::PictureReader& page, bool fit) {
    using namespace vyne::tools;
    const std::uint32_t expected = fit ? page.width() : std::min(page.width(), kPageWidth);
    if (page.columns() != expected) {
        std::abort();
    }
    if (page.width() == 0) {
        return;
    }
    const std::uint64_t pixels = std::uint64_t{page.width()} * page.height();
    if (fit && pixels <= kMostPixels &&
        FitScaler::rowsFor(page.width(), page.height(), page.resolution(), kPageWidth) <=
            kMostFittedRows) {
        FitScaler scaler(page, kPageWidth);
        ErrorDiffusion diffusion(kPageWidth);
        std::vector<std::uint8_t> ink(kPageWidth / 8);
        for (std::uint64_t y = 0; y < scaler.rows(); ++y) {
            const std::vector<double>& greys = scaler.nextRow();
            for (const double grey : greys) {
                if (!(grey >= 0.0 && grey <= 255.0)) {
                    std::abort();
                }
            }
            diffusion.toInk(greys, ink.data());
        }
        return;
    }
    const std::uint64_t rows = std::min<std::uint64_t>(
        page.height(), std::max<std::uint64_t>(1, kMostPixels / page.width()));
    std::vector<std::uint8_t> greys(page.columns());
    for (std::uint64_t y = 0; y < rows; ++y) {
        page.readRow(greys.data());
    }
}

// How a run reads its picture, from its first byte: bit 0 --fit, bits 1
// and 2 every page or page 1 to 3; bits 3 and 4 are the target's own.
struct Reading {
    bool fit = false;
    std::optional<std::uint32_t> page;
    unsigned own = 0;
};

inline Reading readingOf(std::uint8_t choice) {
    const unsigned page = (choice >> 1) & 3;
    return {(choice & 1) != 0, page == 0 ? std::nullopt : std::optional<std::uint32_t>(page),
            static_cast<unsigned>(choice >> 3) & 3U};
}

inline void readPicture(const Reading& reading, const std::vector<std::uint8_t>& file) {
    if (::ftruncate(fileDescriptor, 0) != 0 || ::pwrite(fileDescriptor, file.data(), file.size(),
                                                        0) != static_cast<ssize_t>(file.size())) {
        std::abort();
    }
    const std::string name = "/proc/self/fd/" + std::to_string(fileDescriptor);
    held = 0;
    counting = true;
    try {
        vyne::tools::PictureFile picture(
            name, reading.page, reading.fit ? vyne::tools::PictureFile::kWholeRows : kPageWidth);
        do {
            readRows(picture.reader(), reading.fit);
        } while (picture.nextPage());
    } catch (const vyne::tools::ToolFailure&) {
    }
    counting = false;
}

}  // namespace picture_reading

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    picture_reading::start();
    return 0;
}
