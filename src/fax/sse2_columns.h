#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fax/fax_format.h"
#include "model/graphics_page.h"

namespace vyne::fax {

// The decoder's inner loops in 128-bit SSE2 registers, sixteen characters
// or columns at a time. See column_kernel.h for what each does.
struct Sse2Columns {
    static constexpr std::size_t kBlock = 16;

    static std::size_t columnRun(const std::uint8_t* data, std::size_t length,
                                 std::uint8_t* patterns, std::size_t room) {
        const __m128i controls = _mm_set1_epi8(static_cast<char>(kControl));
        const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        std::size_t taken = 0;
        while (length - taken >= kBlock && room - taken >= kBlock) {
            const __m128i characters = load(data + taken);
            __m128i sixteen = patternsOf(characters);
            const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(characters, controls));
            if (found != 0) {
                // Only the columns in front of the "K"; the bytes behind it
                // stay clear, as the band leaves them.
                const int before = std::countr_zero(static_cast<unsigned>(found));
                sixteen = _mm_and_si128(
                    sixteen, _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(before))));
                store(patterns + taken, sixteen);
                return taken + static_cast<std::size_t>(before);
            }
            store(patterns + taken, sixteen);
            taken += kBlock;
        }
        return taken;
    }

    static std::size_t thinnedRun(const std::uint8_t* data, std::size_t length,
                                  std::uint8_t* patterns, std::size_t room, bool keepFirst) {
        const __m128i controls = _mm_set1_epi8(static_cast<char>(kControl));
        const __m128i lowBytes = _mm_set1_epi16(0x00FF);
        std::size_t taken = 0;
        std::size_t drawn = 0;
        while (length - taken >= 2 * kBlock && room - drawn > kBlock) {
            __m128i first = load(data + taken);
            __m128i second = load(data + taken + kBlock);
            if ((_mm_movemask_epi8(_mm_cmpeq_epi8(first, controls)) |
                 _mm_movemask_epi8(_mm_cmpeq_epi8(second, controls))) != 0) {
                break;
            }
            if (keepFirst) {
                first = _mm_and_si128(first, lowBytes);
                second = _mm_and_si128(second, lowBytes);
            } else {
                first = _mm_srli_epi16(first, 8);
                second = _mm_srli_epi16(second, 8);
            }
            store(patterns + drawn, patternsOf(_mm_packus_epi16(first, second)));
            taken += 2 * kBlock;
            drawn += kBlock;
        }
        return taken;
    }

    static void flush(std::uint8_t* patterns, int columns, std::uint8_t* bandTopRow) {
        const __m128i zero = _mm_setzero_si128();
        for (int first = 0; first < columns; first += static_cast<int>(kBlock)) {
            __m128i sixteen = load(patterns + first);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, zero)) == 0xFFFF) {
                continue;
            }
            store(patterns + first, zero);
            // Each half of the columns from right to left, so that the top
            // bits of the bytes make the mask of two page bytes in memory
            // order, the first column in bit 7.
            sixteen = _mm_shufflelo_epi16(sixteen, _MM_SHUFFLE(0, 1, 2, 3));
            sixteen = _mm_shufflehi_epi16(sixteen, _MM_SHUFFLE(0, 1, 2, 3));
            sixteen = _mm_or_si128(_mm_slli_epi16(sixteen, 8), _mm_srli_epi16(sixteen, 8));
            // Row by row, the pattern bit of the row moved to the top of
            // each byte: bit 5, the band's top row, by 2. A shift of the
            // 16-bit lanes by up to 7 brings no bit of a byte's neighbour
            // to its top.
            std::uint8_t* const at = bandTopRow + (first >> 3);
            orRow(at, _mm_slli_epi16(sixteen, 2));
            orRow(at + GraphicsPage::kBytesPerRow, _mm_slli_epi16(sixteen, 3));
            orRow(at + 2 * GraphicsPage::kBytesPerRow, _mm_slli_epi16(sixteen, 4));
            orRow(at + 3 * GraphicsPage::kBytesPerRow, _mm_slli_epi16(sixteen, 5));
            orRow(at + 4 * GraphicsPage::kBytesPerRow, _mm_slli_epi16(sixteen, 6));
            orRow(at + 5 * GraphicsPage::kBytesPerRow, _mm_slli_epi16(sixteen, 7));
        }
    }

private:
    // The mask's low byte is the first page byte; a band is six rows.
    static_assert(std::endian::native == std::endian::little);
    static_assert(kBandHeight == 6);

    static __m128i load(const std::uint8_t* bytes) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }
    static void store(std::uint8_t* bytes, __m128i value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), value);
    }
    // Sets the pixels of the top bits on the two page bytes at.
    static void orRow(std::uint8_t* at, __m128i topBits) {
        std::uint16_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        bytes |= static_cast<std::uint16_t>(_mm_movemask_epi8(topBits));
        std::memcpy(at, &bytes, sizeof bytes);
    }
    static __m128i patternsOf(__m128i characters) {
        return _mm_and_si128(_mm_sub_epi8(characters, _mm_set1_epi8(kValueZero)),
                             _mm_set1_epi8(kPatternMask));
    }
};

}  // namespace vyne::fax

#endif
