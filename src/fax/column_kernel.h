#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "fax/avx2_columns.h"
#include "fax/portable_columns.h"
#include "fax/sse2_columns.h"

namespace vyne::fax {

// The decoder's inner loops, where nearly all of its time goes: runs of
// column characters turned into the band's patterns, and the band's
// patterns set on the page. Each kernel does the same in its own way, a
// block of kBlock characters or columns at a time:
//
// columnRun(data, length, patterns, room) takes column characters from
// data[0, length) until a "K", putting each one's pattern at the next place
// of patterns, as long as a whole block has room among the room places;
// returns how many it took. The bytes of the block from the "K" on are left
// clear.
//
// thinnedRun(data, length, patterns, room, keepFirst) takes whole blocks of
// 2 * kBlock characters without a "K", putting the pattern of every other
// one (the first, third, ... when keepFirst, else the second, fourth, ...)
// at the next place, as long as room stays for one column more; returns how
// many characters it took.
//
// flush(patterns, columns, bandTopRow) sets the pixels of the patterns of
// the first columns (rounded up to a block, the places past them clear) on
// the six page rows from bandTopRow, and clears the patterns.
template <class Kernel>
concept ColumnKernel = requires(const std::uint8_t* data, std::uint8_t* bytes, std::size_t count,
                                bool keepFirst, int columns) {
    { Kernel::kBlock } -> std::convertible_to<std::size_t>;
    { Kernel::columnRun(data, count, bytes, count) } -> std::same_as<std::size_t>;
    { Kernel::thinnedRun(data, count, bytes, count, keepFirst) } -> std::same_as<std::size_t>;
    Kernel::flush(bytes, columns, bytes);
};

static_assert(ColumnKernel<PortableColumns>);

// The kernel of every processor the build targets: SSE2 wherever the
// compiler targets it (every x86-64), else the portable one.
#if defined(__SSE2__)
static_assert(ColumnKernel<Sse2Columns>);
using BuildColumns = Sse2Columns;
#else
using BuildColumns = PortableColumns;
#endif

#if defined(VYNE_AVX2_COLUMNS)
static_assert(ColumnKernel<Avx2Columns>);
#endif

// Names the fastest kernel that the processor at hand runs, chosen when the
// decoder starts: AVX2 where the processor has it, else the build's.
struct FastestColumns {};

// Calls work with the fastest kernel as its template argument.
template <class Work>
decltype(auto) withFastestColumns(Work&& work) {
#if defined(VYNE_AVX2_COLUMNS)
    if (Avx2Columns::available()) {
        return work.template operator()<Avx2Columns>();
    }
#endif
    return work.template operator()<BuildColumns>();
}

}  // namespace vyne::fax
