#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/drawn_back.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kScreenRows = 192;
constexpr int kBand = 6;

// The samples' pictures, drawn afresh, and the names of the sample files
// they make.
struct Pictures {
    TempDirectory directory;
    std::vector<std::string> names;

    Pictures() {
        const ToolRun run = runProgram(VYNE_SAMPLE_PICTURES, {"."}, directory.path());
        EXPECT_EQ(run.status, 0) << run.err;
        for (const std::string& entry : entriesOf(directory.path())) {
            names.push_back(fs::path(entry).stem().string());
        }
    }
    std::string pictureOf(const std::string& name) const {
        return (directory.path() / (name + ".PBM")).string();
    }
};

fs::path sampleOf(const std::string& name) { return fs::path(VYNE_SAMPLES_DIR) / (name + ".DAT"); }

Bitmap render(const TempDirectory& directory, const std::string& input, const std::string& format) {
    const ToolRun run =
        runProgram(VYNE_RENDER, {"--format", format, input, "screens.pbm"}, directory.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return loadRawPbm(directory.path() / "screens.pbm");
}

TEST(Samples, AreWhatTheSamplesTargetMakes) {
    const Pictures pictures;
    for (const char* name : {"CHART", "LETTER", "HALFTONE", "THIN"}) {
        EXPECT_NE(std::find(pictures.names.begin(), pictures.names.end(), name),
                  pictures.names.end())
            << name;
    }
    std::vector<std::string> expected;
    for (const std::string& name : pictures.names) {
        expected.push_back(name + ".DAT");
        const ToolRun run = runProgram(VYNE_ENCODE, {pictures.pictureOf(name), name + ".DAT"},
                                       pictures.directory.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readWhole(pictures.directory.path() / (name + ".DAT")), readWhole(sampleOf(name)))
            << name << ".DAT differs from what the samples target makes";
    }
    std::vector<std::string> committed;
    for (const std::string& entry : entriesOf(VYNE_SAMPLES_DIR)) {
        if (fs::path(entry).extension() == ".DAT") {
            committed.push_back(entry);
        }
    }
    EXPECT_EQ(committed, expected);
}

// Column 0 of the bands that open with a band change shows its selector
// column; the rest is the picture, padded to whole screens.
TEST(Samples, RenderAsTheirPictures) {
    const Pictures pictures;
    ASSERT_GE(pictures.names.size(), 4U) << "the pictures the samples are made from";
    for (const std::string& name : pictures.names) {
        const Bitmap picture = loadRawPbm(pictures.pictureOf(name));
        const Bitmap drawn = render(pictures.directory, sampleOf(name).string(), "1");
        ASSERT_EQ(drawn.width, kWidth);
        ASSERT_EQ(drawn.height % kScreenRows, 0);
        ASSERT_GE(drawn.height, picture.height);
        ASSERT_LT(drawn.height - picture.height, kScreenRows);
        const Bitmap expected = drawnBack(picture);
        ASSERT_EQ(drawn.height, expected.height);
        int differences = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                differences += drawn.ink(x, y) != expected.ink(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differences, 0) << name;
    }
}

// THIN holds two pictures: its even columns for format 2, its odd ones for
// format 3, each at half width.
TEST(Samples, ThinShowsHalfItsColumnsInTheThinFormats) {
    const Pictures pictures;
    const Bitmap picture = loadRawPbm(pictures.pictureOf("THIN"));
    for (const int format : {2, 3}) {
        const Bitmap drawn =
            render(pictures.directory, sampleOf("THIN").string(), std::to_string(format));
        int differences = 0;
        for (int y = 0; y < picture.height; ++y) {
            const bool firstBand = y < kBand;
            for (int x = 1; x < kWidth / 2; ++x) {
                const int source = format == 2 ? 2 * x : (firstBand ? 2 * x + 1 : 2 * x - 1);
                differences += drawn.ink(x, y) != picture.ink(source, y) ? 1 : 0;
            }
            for (int x = kWidth / 2 + 1; x < kWidth; ++x) {
                differences += drawn.ink(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differences, 0) << "format " << format;
    }
}

}  // namespace
}  // namespace vyne::testing
