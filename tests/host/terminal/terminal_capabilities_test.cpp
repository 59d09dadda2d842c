/*
 * Checks how a terminal's replies and its environment lead to a way of drawing graphics. Reply
 * strings go through noteAnswer into a TerminalAnswers, and the first tests look at the fields
 * this sets. cellPixelsFrom then draws on those answers or on the window's size, and
 * chooseGraphics weighs them together with a TerminalEnvironment. The last tests cover the
 * environment alone: how ofProcess recognises a multiplexer from the variables, and which
 * environments hasItsOwnWindow accepts.
 */
#include "host/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include "support/scoped_variable.h"

namespace vyne::host {
namespace {

// Feeds the replies one after another into the same object, so what several of them tell adds up,
// as kKittyAndSixel needs.
TerminalAnswers answersTo(std::initializer_list<std::string_view> answers) {
    TerminalAnswers noted;
    for (const std::string_view answer : answers) {
        noteAnswer(noted, answer);
    }
    return noted;
}

struct AttributesCase {
    std::string answer;
    bool sixel;
};

class PrimaryAttributes : public ::testing::TestWithParam<AttributesCase> {};

TEST_P(PrimaryAttributes, TellSixelByTheParameter4) {
    const TerminalAnswers answers = answersTo({GetParam().answer});
    // Set by a reply of this kind even when it offers no sixel, so "answered without sixel" can be
    // told from "did not answer".
    EXPECT_TRUE(answers.primaryAttributes);
    EXPECT_EQ(answers.sixel, GetParam().sixel) << ::testing::PrintToString(GetParam().answer);
}

// The 4 counts at any place in the list, first or last, but only as a whole parameter: 64, 14 and
// 44 contain the digit and still give false.
INSTANTIATE_TEST_SUITE_P(Answers, PrimaryAttributes,
                         ::testing::Values(AttributesCase{"\x1b[?62;4c", true},
                                           AttributesCase{"\x1b[?4;6c", true},
                                           AttributesCase{"\x1b[?63;1;2;4;6;9c", true},
                                           AttributesCase{"\x1b[?1;2c", false},
                                           AttributesCase{"\x1b[?64;14;44c", false},
                                           AttributesCase{"\x1b[?6c", false}));

TEST(TerminalAnswers, CellSizeComesFromTheWindowReport) {
    // The report gives the height before the width: 20;10 is a cell 10 wide and 20 high.
    const TerminalAnswers answers = answersTo({"\x1b[6;20;10t"});
    ASSERT_TRUE(answers.cellPixels);
    EXPECT_EQ(answers.cellPixels->width, 10);
    EXPECT_EQ(answers.cellPixels->height, 20);
    EXPECT_FALSE(answers.primaryAttributes);
}

TEST(TerminalAnswers, OtherWindowReportsAndBrokenOnesAreIgnored) {
    // A leading 4 marks another report, not the cell size. In the next two a height of zero or one
    // that is no number voids the whole answer, though the width of 10 is good.
    EXPECT_FALSE(answersTo({"\x1b[4;400;800t"}).cellPixels);
    EXPECT_FALSE(answersTo({"\x1b[6;0;10t"}).cellPixels);
    EXPECT_FALSE(answersTo({"\x1b[6;x;10t"}).cellPixels);
}

TEST(TerminalAnswers, TheLargestSixelImageComesFromTheGraphicsAttributes) {
    const TerminalAnswers answers = answersTo({"\x1b[?2;0;1000;1000S"});
    ASSERT_TRUE(answers.largestSixel);
    EXPECT_EQ(answers.largestSixel->width, 1000);
    EXPECT_EQ(answers.largestSixel->height, 1000);
    EXPECT_FALSE(answers.primaryAttributes);
    // A failed read, another attribute (colour registers), a broken answer.
    EXPECT_FALSE(answersTo({"\x1b[?2;3;0S"}).largestSixel);
    EXPECT_FALSE(answersTo({"\x1b[?1;0;256S"}).largestSixel);
    // One size is missing here, and on the next line both are zero; either way largestSixel stays
    // empty instead of holding a useless size.
    EXPECT_FALSE(answersTo({"\x1b[?2;0;1000S"}).largestSixel);
    EXPECT_FALSE(answersTo({"\x1b[?2;0;0;0S"}).largestSixel);
    // The fields are plain digits: a sign makes no number of them.
    EXPECT_FALSE(answersTo({"\x1b[?2;-0;1000;1000S"}).largestSixel);
    EXPECT_FALSE(answersTo({"\x1b[?+2;0;1000;1000S"}).largestSixel);
}

TEST(TerminalAnswers, KittyGraphicsOnlyWhenTheQueryIsAnsweredOk) {
    EXPECT_TRUE(answersTo({"\x1b_Gi=31;OK\x1b\\"}).kittyGraphics);
    EXPECT_FALSE(answersTo({"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\"}).kittyGraphics);
}

TEST(CellPixels, AnswerThenWindowPixelsThenDefault) {
    const TerminalAnswers answered = answersTo({"\x1b[6;20;10t"});
    // The window alone would give 1600 / 80 = 20 by 400 / 25 = 16, so a result of 10 by 20 shows
    // that the terminal's answer wins.
    const CellPixels fromAnswer = cellPixelsFrom(answered, 80, 25, 1600, 400);
    EXPECT_EQ(fromAnswer.width, 10);
    EXPECT_EQ(fromAnswer.height, 20);
    // Without an answer the window's pixels are divided by its columns and rows: 720 / 80 = 9 and
    // 450 / 25 = 18.
    const CellPixels fromWindow = cellPixelsFrom({}, 80, 25, 720, 450);
    EXPECT_EQ(fromWindow.width, 9);
    EXPECT_EQ(fromWindow.height, 18);
    // A window of zero pixels gives nothing to divide, so the default of 8 by 16 is used.
    const CellPixels fallback = cellPixelsFrom({}, 80, 25, 0, 0);
    EXPECT_EQ(fallback.width, 8);
    EXPECT_EQ(fallback.height, 16);
}

TerminalEnvironment environment(std::string term, std::string program = {}) {
    TerminalEnvironment environment;
    environment.term = std::move(term);
    environment.termProgram = std::move(program);
    return environment;
}

struct ChoiceCase {
    // Becomes the end of the test's name, so it must be unique in the suite and consist of
    // letters, digits and underscores.
    std::string name;
    TerminalEnvironment environment;
    TerminalAnswers answers;
    GraphicsKind expected;
};

class GraphicsChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(GraphicsChoice, TakesTheBestTheTerminalHas) {
    EXPECT_EQ(chooseGraphics(GetParam().environment, GetParam().answers), GetParam().expected);
}

// Works on its own copy, so only the flag differs from the environment passed in.
TerminalEnvironment inMultiplexer(TerminalEnvironment environment) {
    environment.multiplexer = true;
    return environment;
}

TerminalEnvironment kittyWindow() {
    // The qualified name is needed: the local variable is already in scope in its own initialiser
    // and hides the function of the same name.
    TerminalEnvironment environment = ::vyne::host::environment("xterm-256color");
    environment.kittyWindow = true;
    return environment;
}

// Made from reply strings and not by setting fields, so the choices below also depend on
// noteAnswer reading them correctly.
const TerminalAnswers kSixel = answersTo({"\x1b[?62;4c"});
const TerminalAnswers kKittyAndSixel = answersTo({"\x1b_Gi=31;OK\x1b\\", "\x1b[?62;4c"});
const TerminalAnswers kNothing{};

// Together the cases fix the order Kitty, Sixel, Iterm, Symbols. A multiplexer overrides it: the
// last case has both Kitty and sixel answers and still gets symbols.
INSTANTIATE_TEST_SUITE_P(
    Terminals, GraphicsChoice,
    ::testing::Values(
        ChoiceCase{"SilentTerminalGetsSymbols", environment("xterm"), kNothing,
                   GraphicsKind::Symbols},
        ChoiceCase{"SixelTerminal", environment("xterm"), kSixel, GraphicsKind::Sixel},
        ChoiceCase{"KittyBeforeSixel", environment("xterm-kitty"), kKittyAndSixel,
                   GraphicsKind::Kitty},
        ChoiceCase{"KittyWindowVariable", kittyWindow(), kKittyAndSixel, GraphicsKind::Kitty},
        ChoiceCase{"KittyAnswerFromATerminalThatAlsoDrawsSixel", environment("xterm-256color"),
                   kKittyAndSixel, GraphicsKind::Kitty},
        ChoiceCase{"SixelBeforeIterm", environment("xterm", "iTerm.app"), kSixel,
                   GraphicsKind::Sixel},
        ChoiceCase{"Iterm", environment("xterm", "iTerm.app"), kNothing, GraphicsKind::Iterm},
        ChoiceCase{"InsideTmuxSymbols", inMultiplexer(environment("tmux-256color")), kKittyAndSixel,
                   GraphicsKind::Symbols}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(TerminalEnvironment, AMultiplexerIsKnownByItsVariablesOrByItsTerm) {
    struct Case {
        const char* term;
        const char* tmux;
        const char* sty;
        bool multiplexer;
    };
    // TMUX or STY alone is enough under an ordinary TERM. Without them TERM must begin with the
    // multiplexer's name, so "xterm-screen", which only ends in it, does not count.
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, false},
        {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, true},
        {"xterm-256color", nullptr, "1234.pts-0.host", true},
        {"screen-256color", nullptr, nullptr, true},
        {"tmux-256color", nullptr, nullptr, true},
        {"screen", nullptr, nullptr, true},
        {"xterm-screen", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Each case gives all three variables, null included, so the result does not hang on the
        // terminal the tests run in. The objects must still be in scope when ofProcess is called.
        const testing::ScopedVariable term("TERM", c.term);
        const testing::ScopedVariable tmux("TMUX", c.tmux);
        const testing::ScopedVariable sty("STY", c.sty);
        EXPECT_EQ(TerminalEnvironment::ofProcess().multiplexer, c.multiplexer)
            << c.term << (c.tmux != nullptr ? " TMUX" : "") << (c.sty != nullptr ? " STY" : "");
    }
}

TEST(TerminalEnvironment, KittyQueryEverywhereButTheConsoleAndMultiplexers) {
    EXPECT_TRUE(hasItsOwnWindow(environment("xterm-kitty")));
    EXPECT_TRUE(hasItsOwnWindow(environment("xterm-256color")));
    EXPECT_TRUE(hasItsOwnWindow(environment("xterm")));
    EXPECT_FALSE(hasItsOwnWindow(environment("linux")));
    // The flag outweighs the name: the same TERM was accepted above without a multiplexer.
    EXPECT_FALSE(hasItsOwnWindow(inMultiplexer(environment("xterm-kitty"))));
}

}  // namespace
}  // namespace vyne::host
