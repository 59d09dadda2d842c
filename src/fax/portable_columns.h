#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fax/fax_format.h"
#include "model/graphics_page.h"

namespace vyne::fax {

// The decoder's inner loops on 64-bit words, eight characters or columns
// at a time, for any processor. See column_kernel.h for what each does.
struct PortableColumns {
    static constexpr std::size_t kBlock = 8;

    static std::size_t columnRun(const std::uint8_t* data, std::size_t length,
                                 std::uint8_t* patterns, std::size_t room) {
        std::size_t taken = 0;
        while (length - taken >= kBlock && room - taken >= kBlock) {
            const std::uint64_t characters = load(data + taken);
            std::uint64_t eight = patternsOf(characters);
            const std::uint64_t controls = controlsIn(characters);
            if (controls != 0) {
                // Only the columns in front of the "K"; the bytes behind it
                // stay clear, as the band leaves them.
                const int before = std::countr_zero(controls) / 8;
                eight &= (std::uint64_t{1} << (8 * before)) - 1;
                std::memcpy(patterns + taken, &eight, sizeof eight);
                return taken + static_cast<std::size_t>(before);
            }
            std::memcpy(patterns + taken, &eight, sizeof eight);
            taken += kBlock;
        }
        return taken;
    }

    static std::size_t thinnedRun(const std::uint8_t* data, std::size_t length,
                                  std::uint8_t* patterns, std::size_t room, bool keepFirst) {
        std::size_t taken = 0;
        std::size_t drawn = 0;
        const int skip = keepFirst ? 0 : 8;
        while (length - taken >= 2 * kBlock && room - drawn > kBlock) {
            const std::uint64_t first = load(data + taken);
            const std::uint64_t second = load(data + taken + kBlock);
            if ((controlsIn(first) | controlsIn(second)) != 0) {
                break;
            }
            const std::uint64_t kept =
                everyOtherByte(first >> skip) | everyOtherByte(second >> skip) << (8 * kBlock / 2);
            const std::uint64_t eight = patternsOf(kept);
            std::memcpy(patterns + drawn, &eight, sizeof eight);
            taken += 2 * kBlock;
            drawn += kBlock;
        }
        return taken;
    }

    static void flush(std::uint8_t* patterns, int columns, std::uint8_t* bandTopRow) {
        for (int first = 0; first < columns; first += static_cast<int>(kBlock)) {
            const std::uint64_t eight = load(patterns + first);
            if (eight == 0) {
                continue;
            }
            std::memset(patterns + first, 0, sizeof eight);
            std::uint8_t* const at = bandTopRow + (first >> 3);
            for (int row = 0; row < kBandHeight; ++row) {
                at[row * GraphicsPage::kBytesPerRow] |= rowByte(eight, kBandHeight - 1 - row);
            }
        }
    }

private:
    static_assert(std::endian::native == std::endian::little);
    static constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
    static constexpr std::uint64_t kHighBits = kEveryByte * 0x80U;
    static constexpr std::uint64_t kPatternBits = kEveryByte * kPatternMask;
    // Code - 48 and code + 16 are the same modulo 64; added to the low six
    // bits, 16 carries into no other byte.
    static constexpr std::uint64_t kFold = kEveryByte * ((0x100U - kValueZero) & kPatternMask);
    static constexpr std::uint64_t kControls = kEveryByte * kControl;

    static std::uint64_t load(const std::uint8_t* bytes) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    static std::uint64_t patternsOf(std::uint64_t characters) {
        return ((characters & kPatternBits) + kFold) & kPatternBits;
    }

    // The high bit of each byte that is a "K"; a byte's bit can be wrong
    // only above a "K", so the lowest set bit is the first one.
    static std::uint64_t controlsIn(std::uint64_t characters) {
        const std::uint64_t zeroWhereControl = characters ^ kControls;
        return (zeroWhereControl - kEveryByte) & ~zeroWhereControl & kHighBits;
    }

    // Bytes 0, 2, 4 and 6 packed into the low four.
    static std::uint64_t everyOtherByte(std::uint64_t word) {
        word &= 0x00FF00FF00FF00FFULL;
        word = (word | word >> 8) & 0x0000FFFF0000FFFFULL;
        return (word | word >> 16) & 0x00000000FFFFFFFFULL;
    }

    // Gathers bit `bit` of each of eight bytes into one byte, the first
    // byte's bit becoming bit 7.
    static std::uint8_t rowByte(std::uint64_t eight, int bit) {
        constexpr std::uint64_t kGather = 0x8040201008040201ULL;
        return static_cast<std::uint8_t>((((eight >> bit) & kEveryByte) * kGather) >> 56);
    }
};

}  // namespace vyne::fax
