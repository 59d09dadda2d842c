#include "host/window/window_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "model/font8x8.h"
#include "support/offscreen_window.h"

namespace vyne::host {
namespace {

using testing::OffscreenWindow;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct ScaleCase {
    const char* name;
    PixelSize window;
    // Worked by hand from the window's size.
    int scale;
    int left;
    int top;
};

const ScaleCase kScaleCases[] = {
    {"OneByTwo", {640, 400}, 1, 0, 0},
    {"TwoByFour", {1280, 800}, 2, 0, 0},
    {"LetterboxedInAWideWindow", {1500, 850}, 2, 110, 25},
    {"ThreeBySix", {1920, 1200}, 3, 0, 0},
    {"FourByEightLetterboxed", {2600, 1700}, 4, 20, 50},
    {"FiveByTen", {3200, 2000}, 5, 0, 0},
};

// A page with a pattern in every part: a border, a diagonal and a checked
// block, so that a shift or a wrong scale shows anywhere.
GraphicsPage patternPage() {
    GraphicsPage page;
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        page.setPixel(x, 0);
        page.setPixel(x, GraphicsPage::kHeight - 1);
    }
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        page.setPixel(0, y);
        page.setPixel(GraphicsPage::kWidth - 1, y);
        page.setPixel(y * 3, y);
    }
    for (int y = 50; y < 90; ++y) {
        for (int x = 300; x < 360; ++x) {
            if ((x + y) % 2 == 0) {
                page.setPixel(x, y);
            }
        }
    }
    return page;
}

// The window as it must look: every screen pixel scale wide and twice as
// high from (left, top), black around it.
template <class ScreenPixel>
std::vector<std::uint32_t> expectedWindow(const ScaleCase& c, ScreenPixel screenPixel) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < c.window.height; ++y) {
        for (int x = 0; x < c.window.width; ++x) {
            const int sx = x - c.left;
            const int sy = y - c.top;
            const bool inside = sx >= 0 && sy >= 0 && sx < 640 * c.scale && sy < 400 * c.scale;
            out.push_back(inside ? screenPixel(sx / c.scale, sy / (2 * c.scale)) : kBlack);
        }
    }
    return out;
}

// How many pixels differ, so that a failure says how far off it is.
int differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

class WindowScaleCaseTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScaleCaseTest, ThePageIsShownPixelForPixel) {
    OffscreenWindow window(GetParam().window);
    ASSERT_EQ(window.size(), GetParam().window);
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    screen.page = patternPage();
    window.display().present(screen);

    const auto expected = expectedWindow(
        GetParam(), [&](int x, int y) { return screen.page.pixel(x, y) ? kWhite : kBlack; });
    EXPECT_EQ(differences(window.pixels(), expected), 0);
}

TEST_P(WindowScaleCaseTest, TheTextScreenIsDrawnWithTheFont) {
    OffscreenWindow window(GetParam().window);
    ScreenModel screen;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            screen.cell(row, column) = static_cast<std::uint8_t>((row * 80 + column) % 256);
        }
    }
    window.display().present(screen);

    const auto expected = expectedWindow(GetParam(), [&](int x, int y) {
        const Glyph& glyph = glyphFor(screen.cell(y / 8 + 1, x / 8 + 1));
        return (glyph[static_cast<std::size_t>(y % 8)] & (0x80 >> (x % 8))) != 0 ? kLightGrey
                                                                                 : kBlack;
    });
    EXPECT_EQ(differences(window.pixels(), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowScaleCaseTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour of the window pixel at the middle of a screen pixel, at scale 1.
std::uint32_t screenPixelAt(OffscreenWindow& window, int x, int y) {
    return window.pixels()[static_cast<std::size_t>(y * 2) * 640 + static_cast<std::size_t>(x)];
}

TEST(WindowDisplayTest, ALaterPresentShowsWhatChangedAndKeepsTheRest) {
    OffscreenWindow window({640, 400});
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    screen.page.setPixel(10, 10);
    screen.page.setPixel(20, 150);
    window.display().present(screen);
    screen.page = GraphicsPage{};
    screen.page.setPixel(20, 150);
    screen.page.setPixel(30, 199);
    window.display().present(screen);

    EXPECT_EQ(screenPixelAt(window, 10, 10), kBlack);
    EXPECT_EQ(screenPixelAt(window, 20, 150), kWhite);
    EXPECT_EQ(screenPixelAt(window, 30, 199), kWhite);
}

// The old screen's cursor is lit for 8 of its 60 frames a second and dark
// for the next 8: phases of 133 ms, counted from its last move. The window
// reads the time from the test's clock alone.
TEST(WindowDisplayTest, TheCursorBlinksInPhasesOfTheOldScreen) {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    auto now = start;
    OffscreenWindow window({640, 400}, [&now] { return now; });
    ScreenModel screen;
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    screen.cursorColumn = 18;
    // The underline: screen rows 198 and 199 of the cell's columns 136-143.
    const auto underlineLit = [&] {
        return screenPixelAt(window, 136, 198) == kLightGrey &&
               screenPixelAt(window, 143, 199) == kLightGrey;
    };
    window.display().present(screen);
    EXPECT_TRUE(underlineLit());
    EXPECT_EQ(screenPixelAt(window, 136, 197), kBlack);
    EXPECT_EQ(window.display().nextBlink(), start + 133ms);

    struct Moment {
        std::chrono::milliseconds at;
        bool lit;
    };
    for (const Moment moment : {Moment{132ms, true}, Moment{133ms, false}, Moment{265ms, false},
                                Moment{266ms, true}, Moment{400ms, false}}) {
        now = start + moment.at;
        window.display().tick(now);
        EXPECT_EQ(underlineLit(), moment.lit) << moment.at.count() << " ms";
    }
    EXPECT_EQ(window.display().nextBlink(), start + 532ms);

    // Moved, the cursor is lit at once and its blink counts from there.
    now = start + 450ms;
    screen.cursorColumn = 19;
    window.display().present(screen);
    EXPECT_EQ(window.display().nextBlink(), start + 583ms);

    screen.cursorVisible = false;
    window.display().present(screen);
    EXPECT_FALSE(underlineLit());
    EXPECT_FALSE(window.display().nextBlink().has_value());
}

TEST(WindowDisplayTest, AResizedWindowGetsTheScreenAtItsNewScale) {
    OffscreenWindow window({640, 400});
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    screen.page.setPixel(639, 199);
    window.display().present(screen);

    SDL_SetWindowSize(window.window(), 1400, 800);
    window.display().redrawAll();

    ASSERT_EQ(window.size(), (PixelSize{1400, 800}));
    EXPECT_EQ(window.display().placement(), (ScreenPlacement{2, 60, 0, 1280, 800}));
    const std::vector<std::uint32_t> pixels = window.pixels();
    // Screen pixel (639, 199) covers window x 1338-1339, y 796-799.
    EXPECT_EQ(pixels[799 * 1400 + 1339], kWhite);
    EXPECT_EQ(pixels[796 * 1400 + 1338], kWhite);
    EXPECT_EQ(pixels[795 * 1400 + 1338], kBlack);
    EXPECT_EQ(pixels[799 * 1400 + 1340], kBlack);
}

// A window made smaller than the screen at scale 1 (the desktop may ignore
// the smallest size the window asks for) shows the screen's middle: 20
// columns and 5 screen rows cut off on each side.
TEST(WindowDisplayTest, AWindowSmallerThanTheScreenShowsItsMiddle) {
    const ScaleCase small{"Small", {600, 380}, 1, -20, -10};
    OffscreenWindow window({640, 400});
    SDL_SetWindowMinimumSize(window.window(), 1, 1);
    SDL_SetWindowSize(window.window(), small.window.width, small.window.height);
    ASSERT_EQ(window.size(), small.window);
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    screen.page = patternPage();
    window.display().present(screen);

    const auto expected = expectedWindow(
        small, [&](int x, int y) { return screen.page.pixel(x, y) ? kWhite : kBlack; });
    EXPECT_EQ(differences(window.pixels(), expected), 0);
}

}  // namespace
}  // namespace vyne::host
