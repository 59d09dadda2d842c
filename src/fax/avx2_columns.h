#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VYNE_AVX2_COLUMNS 1

#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fax/fax_format.h"
#include "fax/sse2_columns.h"
#include "model/graphics_page.h"

namespace vyne::fax {

// The decoder's inner loops in 256-bit AVX2 registers, thirty-two
// characters or columns at a time, compiled for AVX2 whatever the build
// targets: the decoder takes them only on a processor that has it (see
// fax_decoder.h). The last columns before the clipping go sixteen at a
// time. See column_kernel.h for what each does.
struct Avx2Columns {
    static constexpr std::size_t kBlock = 32;

    // Whether this processor, and the system, run AVX2.
    static bool available() {
        static const bool kAvailable = __builtin_cpu_supports("avx2") != 0;
        return kAvailable;
    }

    __attribute__((target("avx2"))) static std::size_t columnRun(const std::uint8_t* data,
                                                                 std::size_t length,
                                                                 std::uint8_t* patterns,
                                                                 std::size_t room) {
        const __m256i controls = _mm256_set1_epi8(static_cast<char>(kControl));
        const __m256i lanes =
            _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        std::size_t taken = 0;
        while (length - taken >= kBlock && room - taken >= kBlock) {
            const __m256i characters = load(data + taken);
            __m256i block = patternsOf(characters);
            const auto found = static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(characters, controls)));
            if (found != 0) {
                // Only the columns in front of the "K"; the bytes behind it
                // stay clear, as the band leaves them.
                const int before = std::countr_zero(found);
                block = _mm256_and_si256(
                    block, _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(before)), lanes));
                store(patterns + taken, block);
                return taken + static_cast<std::size_t>(before);
            }
            store(patterns + taken, block);
            taken += kBlock;
        }
        return taken +
               Sse2Columns::columnRun(data + taken, length - taken, patterns + taken, room - taken);
    }

    __attribute__((target("avx2"))) static std::size_t thinnedRun(const std::uint8_t* data,
                                                                  std::size_t length,
                                                                  std::uint8_t* patterns,
                                                                  std::size_t room,
                                                                  bool keepFirst) {
        const __m256i controls = _mm256_set1_epi8(static_cast<char>(kControl));
        const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
        std::size_t taken = 0;
        std::size_t drawn = 0;
        while (length - taken >= 2 * kBlock && room - drawn > kBlock) {
            __m256i first = load(data + taken);
            __m256i second = load(data + taken + kBlock);
            if (!_mm256_testz_si256(_mm256_or_si256(_mm256_cmpeq_epi8(first, controls),
                                                    _mm256_cmpeq_epi8(second, controls)),
                                    _mm256_set1_epi8(-1))) {
                break;
            }
            if (keepFirst) {
                first = _mm256_and_si256(first, lowBytes);
                second = _mm256_and_si256(second, lowBytes);
            } else {
                first = _mm256_srli_epi16(first, 8);
                second = _mm256_srli_epi16(second, 8);
            }
            // The packing works within each half; the quarters go back in
            // order after it.
            const __m256i kept = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
            store(patterns + drawn, patternsOf(kept));
            taken += 2 * kBlock;
            drawn += kBlock;
        }
        // An odd block of sixteen columns keeps the count's parity: the
        // characters taken are always even.
        return taken + Sse2Columns::thinnedRun(data + taken, length - taken, patterns + drawn,
                                               room - drawn, keepFirst);
    }

    __attribute__((target("avx2"))) static void flush(std::uint8_t* patterns, int columns,
                                                      std::uint8_t* bandTopRow) {
        // Each eight columns from right to left, so that the top bits of
        // the bytes make the mask of four page bytes in memory order, the
        // first column of each in bit 7.
        const __m256i backwards =
            _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,
                             1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
        for (int first = 0; first < columns; first += static_cast<int>(kBlock)) {
            __m256i block = load(patterns + first);
            if (_mm256_testz_si256(block, block) != 0) {
                continue;
            }
            store(patterns + first, _mm256_setzero_si256());
            block = _mm256_shuffle_epi8(block, backwards);
            // Row by row, the pattern bit of the row moved to the top of
            // each byte, as in the SSE2 flush.
            std::uint8_t* const at = bandTopRow + (first >> 3);
            orRow(at, _mm256_slli_epi16(block, 2));
            orRow(at + GraphicsPage::kBytesPerRow, _mm256_slli_epi16(block, 3));
            orRow(at + 2 * GraphicsPage::kBytesPerRow, _mm256_slli_epi16(block, 4));
            orRow(at + 3 * GraphicsPage::kBytesPerRow, _mm256_slli_epi16(block, 5));
            orRow(at + 4 * GraphicsPage::kBytesPerRow, _mm256_slli_epi16(block, 6));
            orRow(at + 5 * GraphicsPage::kBytesPerRow, _mm256_slli_epi16(block, 7));
        }
    }

private:
    // The mask's low byte is the first page byte; a band is six rows.
    static_assert(std::endian::native == std::endian::little);
    static_assert(kBandHeight == 6);

    __attribute__((target("avx2"))) static __m256i load(const std::uint8_t* bytes) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    }
    __attribute__((target("avx2"))) static void store(std::uint8_t* bytes, __m256i value) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), value);
    }
    // Sets the pixels of the top bits on the four page bytes at.
    __attribute__((target("avx2"))) static void orRow(std::uint8_t* at, __m256i topBits) {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        bytes |= static_cast<std::uint32_t>(_mm256_movemask_epi8(topBits));
        std::memcpy(at, &bytes, sizeof bytes);
    }
    __attribute__((target("avx2"))) static __m256i patternsOf(__m256i characters) {
        return _mm256_and_si256(_mm256_sub_epi8(characters, _mm256_set1_epi8(kValueZero)),
                                _mm256_set1_epi8(kPatternMask));
    }
};

}  // namespace vyne::fax

#endif
