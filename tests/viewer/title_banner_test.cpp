#include "viewer/title_banner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/console.h"
#include "support/banner_screen.h"
#include "support/headless_host.h"
#include "support/viewer_harness.h"
#include "version_text.h"

namespace vyne {
namespace {

using testing::rowWith;

class TitleBannerTest : public ::testing::TestWithParam<BannerTexts> {};

TEST_P(TitleBannerTest, DrawsTheBoxAndTheTextsCellByCell) {
    HeadlessDisplay display;
    ScriptedKeyboard keys;
    Console console(display, keys);
    console.clearScreen();
    console.hideKeyLine();

    TitleBanner(console, GetParam());

    const std::vector<std::string> expected = testing::bannerRows(GetParam());
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const auto want = static_cast<std::uint8_t>(
                expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
            EXPECT_EQ(console.screen().cell(row, column), want)
                << "row " << row << ", column " << column;
        }
    }
    EXPECT_EQ(console.screen().cursorRow, 18);
    EXPECT_EQ(console.screen().cursorColumn, 1);
    EXPECT_EQ(console.scrollCount(), 0U);
}

// The program's own texts, and shorter ones that show the banner draws what
// it is given at the fixed places.
INSTANTIATE_TEST_SUITE_P(Texts, TitleBannerTest,
                         ::testing::Values(kVyneBanner,
                                           BannerTexts{"Xy", "9", "Someone Else, 01-01-90"}));

TEST(TitleBanner, NameAndVersionStandOnTheSecondAndFourthInnerRows) {
    HeadlessDisplay display;
    ScriptedKeyboard keys;
    Console console(display, keys);

    TitleBanner(console, kVyneBanner);

    const std::string blankInside = "\xba" + std::string(20, ' ') + "\xba";
    EXPECT_EQ(console.screen().rowText(6), rowWith(blankInside, 25));
    EXPECT_EQ(console.screen().rowText(7), rowWith("\xba        Vyne        \xba", 25));
    EXPECT_EQ(console.screen().rowText(8), rowWith(blankInside, 25));
    EXPECT_EQ(console.screen().rowText(9), rowWith("\xba      Vers 1.24     \xba", 25));
    EXPECT_EQ(console.screen().rowText(10), rowWith(blankInside, 25));
    // The title line reaches three columns left and five right of the box.
    EXPECT_EQ(console.screen().rowText(13), rowWith("KRT-4410 Fax View Test Program", 22));
}

// The banner's version is the dialogue's own, fixed; the project's version,
// which every --version prints, is set in CMakeLists.txt. A release keeps
// the two the same.
TEST(TitleBanner, ShowsTheVersionThatVersionPrints) {
    EXPECT_EQ(kVyneBanner.versionText, "1.24") << "fixed by the dialogue";
    EXPECT_EQ(kProjectVersion, kVyneBanner.versionText) << "project(VERSION) in CMakeLists.txt";
}

}  // namespace
}  // namespace vyne
