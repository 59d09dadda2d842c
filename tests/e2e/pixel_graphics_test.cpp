// A terminal that answers the device attributes query with the sixel
// attribute (4) gets the graphics page as sixel images.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>

#include "e2e/terminal_state.h"
#include "e2e/vyne_run.h"

namespace vyne::e2e {
namespace {

constexpr std::string_view kDcs{"\x1bP"};
constexpr std::string_view kStringTerminator{"\x1b\\"};

// The sixel images in output from offset on: device control strings whose
// parameters end in "q", up to their string terminator.
std::vector<std::string_view> sixelImages(std::string_view output, std::size_t from) {
    std::vector<std::string_view> images;
    for (std::size_t start = output.find(kDcs, from); start != std::string::npos;
         start = output.find(kDcs, start + 1)) {
        std::size_t body = start + kDcs.size();
        while (body < output.size() &&
               (std::isdigit(static_cast<unsigned char>(output[body])) || output[body] == ';')) {
            ++body;
        }
        const std::size_t end = output.find(kStringTerminator, body);
        if (body < output.size() && output[body] == 'q' && end != std::string::npos) {
            images.push_back(output.substr(body + 1, end - body - 1));
        }
    }
    return images;
}

// How many pixels sixel data paints, in any colour: each data character
// from ? to ~ carries six pixels of a column, one per set bit of its code
// minus 63; ! repeats the next one; # and " carry numeric parameters; $ and
// - move the position only.
std::size_t paintedPixels(std::string_view data) {
    constexpr char kFirstData = '?';
    constexpr char kLastData = '~';
    std::size_t painted = 0;
    std::size_t repeat = 1;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '!') {
            repeat = 0;
            while (i + 1 < data.size() && std::isdigit(static_cast<unsigned char>(data[i + 1]))) {
                repeat = repeat * 10 + static_cast<std::size_t>(data[++i] - '0');
            }
        } else if (c == '#' || c == '"') {
            while (i + 1 < data.size() &&
                   (std::isdigit(static_cast<unsigned char>(data[i + 1])) || data[i + 1] == ';')) {
                ++i;
            }
        } else if (c >= kFirstData && c <= kLastData) {
            painted += repeat * static_cast<std::size_t>(
                                    std::popcount(static_cast<unsigned>(c - kFirstData)));
            repeat = 1;
        }
    }
    return painted;
}

std::size_t paintedSince(const PtyTerminal& terminal, std::size_t from) {
    std::size_t painted = 0;
    for (const std::string_view image : sixelImages(terminal.output(), from)) {
        painted += paintedPixels(image);
    }
    return painted;
}

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 16;

Launch sixelTerminal() {
    Launch launch;
    launch.widthPixels = kCellWidth * 80;
    launch.heightPixels = kCellHeight * 25;
    launch.sixelTerminal = true;
    return launch;
}

TEST(PixelGraphics, GraphicsPageGoesOutAsSixelImagesAndThenOnlyWhatChanged) {
    VyneRun vyne(sixelTerminal());
    ASSERT_TRUE(vyne.atFilePrompt()) << "text mode stays text";
    EXPECT_TRUE(sixelImages(vyne->output(), 0).empty());

    std::size_t before = vyne->output().size();
    vyne->type(std::string{kPictureName} + "\r");
    // Rows 1 to 24 as images; the prompt line is written as characters.
    constexpr std::size_t kPageAboveThePromptLine = kCellWidth * 80 * kCellHeight * 24;
    EXPECT_TRUE(vyne->waitUntil([&] {
        return paintedSince(*vyne, before) >= kPageAboveThePromptLine;
    })) << "the switch to graphics mode paints "
        << paintedSince(*vyne, before) << " pixels, not the whole page";

    // Format 1 draws the picture; on from the screen pause comes the end
    // prompt, in characters on row 25.
    before = vyne->output().size();
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitUntil([&] { return !sixelImages(vyne->output(), before).empty(); }))
        << "nothing drawn after the format";
    vyne->type(" ");
    ASSERT_TRUE(vyne->waitForText(25, 1, "End [PIC.FAX]"));
    ASSERT_TRUE(vyne->waitUntilSettled());

    before = vyne->output().size();
    vyne->type("x");
    ASSERT_TRUE(vyne->waitForText(25, 54, "x"));  // after the 53 characters of the prompt
    ASSERT_TRUE(vyne->waitUntilSettled());
    EXPECT_TRUE(sixelImages(vyne->output(), before).empty())
        << "a character typed on the prompt line is no image";
    EXPECT_LT(vyne->output().size() - before, 64U) << "only its cell is written";

    vyne->type(kCtrlC);
    const std::optional<int> status = vyne->waitForExit();
    ASSERT_TRUE(exitedWith(status, kExitBreak)) << describe(status);
    expectTerminalAsBefore(*vyne);
}

}  // namespace
}  // namespace vyne::e2e
