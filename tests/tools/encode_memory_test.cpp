#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

// However large a picture's header says it is, vyne-encode takes at most
// this much more memory than for a picture of one pixel.
constexpr long kBoundKib = 64 * 1024;

std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string littleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
    return out;
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed + bigEndian32(crc);
}

// An 8-bit grey PNG whose header declares width x height, followed by the
// few bytes of four zero bytes deflated.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height, bool interlaced) {
    const std::string header = bigEndian32(width) + bigEndian32(height) +
                               std::string{8, 0, 0, 0, static_cast<char>(interlaced ? 1 : 0)};
    const Bytef zeros[4] = {};
    Bytef packed[32];
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, zeros, sizeof zeros);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", std::string(reinterpret_cast<const char*>(packed), packedSize)) +
           pngChunk("IEND", "");
}

// A little-endian TIFF of one page: the tags given, each a number that
// fits in its entry, sorted, and eight bytes of data, whose offset a tag
// given the value kData holds.
constexpr std::uint64_t kData = std::uint64_t{1} << 32;
struct TiffTag {
    std::uint16_t tag;
    std::uint16_t type;  // 3 short, 4 long
    std::uint64_t value;
};
std::string tiffOf(const std::vector<TiffTag>& tags, char dataByte = '\0') {
    const std::uint32_t dataOffset = 8 + 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    std::string out = std::string("II*\0", 4) + littleEndian(8, 4) + littleEndian(tags.size(), 2);
    for (const TiffTag& t : tags) {
        const std::uint64_t value = t.value == kData ? dataOffset : t.value;
        out += littleEndian(t.tag, 2) + littleEndian(t.type, 2) + littleEndian(1, 4) +
               littleEndian(value, t.type == 3 ? 2 : 4) + (t.type == 3 ? std::string(2, '\0') : "");
    }
    return out + littleEndian(0, 4) + std::string(8, dataByte);
}

// One bit a pixel, 4294967295 pixels wide, one row: 536,870,912 bytes.
std::string widestBilevelTiff() {
    return tiffOf({{256, 4, 0xFFFFFFFF},
                   {257, 4, 1},
                   {258, 3, 1},
                   {259, 3, 1},
                   {262, 3, 0},
                   {273, 4, kData},
                   {277, 3, 1},
                   {278, 4, 1},
                   {279, 4, 8}});
}

// An 8-bit grey page in one tile of 65536 x 65536 pixels, 4 GiB decoded.
std::string hugeTileTiff() {
    return tiffOf({{256, 4, 65536},
                   {257, 4, 65536},
                   {258, 3, 8},
                   {259, 3, 1},
                   {262, 3, 1},
                   {277, 3, 1},
                   {322, 4, 65536},
                   {323, 4, 65536},
                   {324, 4, kData},
                   {325, 4, 8}});
}

// A Group 4 page whose data are eight bytes of ones: each 1 codes a white
// row like the one above, however wide, and libtiff's decoder gives white
// rows once the data are spent, as many as the page declares.
std::string faxStripOfFewerBitsThanRows(std::uint32_t width, std::uint32_t height) {
    return tiffOf({{256, 4, width},
                   {257, 4, height},
                   {258, 3, 1},
                   {259, 3, 4},
                   {262, 3, 0},
                   {273, 4, kData},
                   {277, 3, 1},
                   {278, 4, height},
                   {279, 4, 8}},
                  '\xff');
}

struct MeasuredRun {
    int status = -1;
    std::string err;
    long peakKib = 0;
};

MeasuredRun encode(const TempDirectory& directory, const std::vector<std::string>& arguments) {
    std::vector<std::string> line{(directory.path() / "peak").string(), VYNE_ENCODE};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const ToolRun run = runProgram(VYNE_PEAK_MEMORY, line, directory.path());
    return {run.status, run.err, std::stol(readWhole(directory.path() / "peak"))};
}

struct BombCase {
    const char* name;
    std::string bytes;
    bool fit;
    // What standard error ends with.
    std::string message;
};

void PrintTo(const BombCase& c, std::ostream* out) { *out << c.name; }

class EncodeMemory : public ::testing::TestWithParam<BombCase> {};

// Each picture declares far more than it holds or than the bound allows:
// it is cut at the page edge while it is read, refused with its size, or
// found cut short, and the memory taken stays within the bound.
TEST_P(EncodeMemory, StaysWithinItsBoundWhateverTheHeaderSays) {
    const BombCase& c = GetParam();
    TempDirectory directory;
    directory.write("dot.pbm", "P1 1 1 1\n");
    directory.write("bomb", c.bytes);
    const MeasuredRun baseline = encode(directory, {"dot.pbm", "dot.dat"});
    ASSERT_EQ(baseline.status, 0) << baseline.err;

    std::vector<std::string> arguments{"bomb", "out.dat"};
    if (c.fit) {
        arguments.insert(arguments.begin(), "--fit");
    }
    const MeasuredRun bomb = encode(directory, arguments);
    EXPECT_EQ(bomb.status, 1);
    ASSERT_GE(bomb.err.size(), c.message.size()) << bomb.err;
    EXPECT_EQ(bomb.err.substr(bomb.err.size() - c.message.size()), c.message) << bomb.err;
    EXPECT_LT(bomb.peakKib - baseline.peakKib, kBoundKib)
        << "peak " << bomb.peakKib << " KiB, against " << baseline.peakKib << " KiB";
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "out.dat"));
}

std::string tooLarge(const std::string& size) {
    return "vyne-encode: 'bomb': a picture of " + size +
           " pixels cannot be read within 48 MiB of memory\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeMemory,
    ::testing::Values(
        // Gathered cut at 640 columns, 29 MB; its data then end.
        BombCase{"InterlacedPngIsCutAtThePageEdge", pngDeclaring(45000, 45000, true), false,
                 "vyne-encode: 'bomb': damaged PNG picture: Not enough image data\n"},
        BombCase{"InterlacedPngFittedIsRefused", pngDeclaring(45000, 45000, true), true,
                 tooLarge("45000 x 45000")},
        // 640 columns of 200,000 rows gathered would be 128 MB.
        BombCase{"TallInterlacedPngIsRefused", pngDeclaring(45000, 200000, true), false,
                 tooLarge("45000 x 200000")},
        // libpng's own rows would take gigabytes.
        BombCase{"WidestPngIsRefused", pngDeclaring(0x7FFFFFFF, 1, false), false,
                 tooLarge("2147483647 x 1")},
        BombCase{"WidestBilevelTiffIsRefused", widestBilevelTiff(), false,
                 tooLarge("4294967295 x 1")},
        BombCase{"HugeTileIsRefused", hugeTileTiff(), false, tooLarge("65536 x 65536")},
        BombCase{"FaxStripOfFewerBitsThanRowsEndsEarly", faxStripOfFewerBitsThanRows(640, 1000000),
                 false, "vyne-encode: 'bomb': picture data end early\n"},
        // 40 rows of a million pixels, a bit for each 65536 of them: 640
        // bits, in a strip of 64.
        BombCase{"FaxStripOfFewerBitsThanItsWidthTakesEndsEarly",
                 faxStripOfFewerBitsThanRows(1000000, 40), true,
                 "vyne-encode: 'bomb': picture data end early\n"},
        // The rows of a raw PBM are read past beyond the page edge.
        BombCase{"WidestPbmIsCutAtThePageEdge", "P4 4294967295 1\n" + std::string(99, '\0'), false,
                 "vyne-encode: 'bomb': picture data end early\n"},
        BombCase{"WidestPbmFittedIsRefused", "P4 4294967295 1\n" + std::string(99, '\0'), true,
                 tooLarge("4294967295 x 1")}),
    [](const ::testing::TestParamInfo<BombCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::testing
