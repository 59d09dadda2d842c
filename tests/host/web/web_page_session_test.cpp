#include <gtest/gtest.h>

#include <chrono>

#include "host/web/page_session.h"
#include "support/fake_page.h"

namespace vyne::web {
namespace {

using testing::FakePage;
using testing::pressed;

using Bytes = std::vector<std::uint8_t>;

PageEvent dropped(std::vector<std::string> names) {
    FilesAdded added;
    added.dropped = true;
    for (std::string& name : names) {
        added.files.push_back({std::move(name), Bytes{'1', '2'}});
    }
    return added;
}

PageEvent chosen(std::string name) {
    FilesAdded added;
    added.files.push_back({std::move(name), Bytes{'1'}});
    return added;
}

// A file put in whose bytes the page could not get into the program's
// memory: it comes without them.
PageFile tooLarge(std::string name) { return {std::move(name), std::nullopt}; }

std::vector<std::string> listed(const PageSession& session) {
    std::vector<std::string> entries;
    const std::optional<std::vector<ShortName>> names = session.drive().shortNames(0);
    for (const ShortName& name : *names) {
        entries.push_back(listingEntry(name));
    }
    return entries;
}

class PageSessionTest : public ::testing::Test {
protected:
    FakePage page;
    std::optional<PageSession> session;

    PageSession& start() {
        session.emplace(page);
        return *session;
    }
};

TEST_F(PageSessionTest, TheFilesThePageStartsWithAreInTheDriveAtOnce) {
    page.happen({chosen("CHART.DAT"), chosen("THIN.DAT"), AreaResized{{640, 400}}});
    start();
    EXPECT_EQ(listed(*session), (std::vector<std::string>{"CHART   .DAT", "THIN    .DAT"}));
    ASSERT_EQ(page.placements.size(), 1U);
    EXPECT_EQ(page.placements[0].scale, 1);
}

TEST_F(PageSessionTest, KeysComeInTheOrderTyped) {
    Keyboard& keyboard = start().keyboard();
    page.happen({pressed("ArrowUp", "ArrowUp"), pressed("\xc3\xa9", "KeyE"),
                 pressed("Shift", "ShiftLeft"), pressed("Enter", "Enter")});
    EXPECT_EQ(keyboard.poll(), Key::extended(0x48));
    EXPECT_EQ(keyboard.poll(), Key::character(130));
    EXPECT_EQ(keyboard.poll(), Key::character(13));
    EXPECT_EQ(keyboard.poll(), Key{});
    EXPECT_EQ(page.waits, 0) << "polling never waits";
}

TEST_F(PageSessionTest, ACharacterWithoutACodeIsRefusedWithTheBeep) {
    Keyboard& keyboard = start().keyboard();
    page.happen({pressed("\xe2\x82\xac", "KeyE")});
    EXPECT_EQ(keyboard.poll(), Key{});
    EXPECT_EQ(page.played.size(), 1U);
}

TEST_F(PageSessionTest, WaitingGivesThePageTheTimeUntilAKey) {
    PageSession& pageSession = start();
    ScreenModel screen;
    screen.cursorVisible = true;
    pageSession.display().present(screen);
    page.thenWhileWaiting({AreaResized{{1280, 800}}});
    page.thenWhileWaiting({pressed("x", "KeyX")});
    EXPECT_EQ(pageSession.keyboard().wait(), Key::character('x'));
    EXPECT_EQ(page.waits, 2) << "a new size wakes the program, which waits on";
    EXPECT_EQ(page.shownRows.size(), 1U) << "the screen is shown before the page gets the time";
    EXPECT_EQ(page.cursors.size(), 1U);
}

// While a picture is drawn and no key is read, the page is shown and given
// a moment at most once a frame (30 a second), and what happened on it
// meanwhile is taken.
TEST(PageSessionDrawing, APictureDrawnWithoutAWaitIsShownOnceAFrame) {
    FakePage page;
    // Each look at the clock is 10 ms after the one before.
    auto now = std::chrono::steady_clock::time_point{};
    PageSession session(page, [&now] { return now += std::chrono::milliseconds(10); });
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    session.display().present(screen);
    page.happen({pressed("x", "KeyX")});

    std::vector<int> pausedAt;
    for (int chunk = 1; chunk <= 13; ++chunk) {
        screen.page.setPixel(chunk, 0);
        session.display().frameMayBeDue(screen);
        if (page.pauses > static_cast<int>(pausedAt.size())) {
            pausedAt.push_back(chunk);
        }
    }
    // The first chunk's look, at 10 ms, starts the frame after the present;
    // the fifth, at 50 ms, is the first 33 ms or more past it. After that
    // frame the clock says 60 ms: the ninth chunk (100 ms) shows the next,
    // and so on.
    EXPECT_EQ(pausedAt, (std::vector<int>{5, 9, 13}));
    EXPECT_EQ(page.waits, 0) << "drawing never waits for the page";
    ASSERT_EQ(page.rowsShownAtPause.size(), 3U);
    EXPECT_EQ(page.rowsShownAtPause[0], 1U) << "the frame is on the canvas before the pause";
    EXPECT_EQ(page.pixel(13, 0), 0xffffffU) << "the screen of the last chunk";
    EXPECT_EQ(page.pixel(14, 0), 0x000000U);
    EXPECT_EQ(session.keyboard().poll(), Key::character('x')) << "the key was taken meanwhile";
}

TEST_F(PageSessionTest, CtrlBreakEndsTheWaitWithTheBreakFlag) {
    Keyboard& keyboard = start().keyboard();
    page.thenWhileWaiting({pressed("Pause", "Pause", true)});
    EXPECT_EQ(keyboard.wait(), Key{});
    EXPECT_TRUE(keyboard.takeBreak());
    EXPECT_FALSE(keyboard.takeBreak());
}

TEST_F(PageSessionTest, F11TurnsFullScreenOnOrOff) {
    Keyboard& keyboard = start().keyboard();
    page.happen({pressed("F11", "F11")});
    EXPECT_EQ(keyboard.poll(), Key{});
    EXPECT_EQ(page.fullScreenToggles, 1);
}

struct LeaveTheDialogue {
    std::string name;
};

// A file dropped alone goes to the drop handler by its own name once it is
// in the drive, and what the handler throws comes out of the keyboard;
// several files dropped, or a file chosen, do not.
TEST_F(PageSessionTest, AFileDroppedAloneGoesToTheDropHandlerOnceInTheDrive) {
    PageSession& pageSession = start();
    std::vector<std::string> handed;
    pageSession.setDropHandler([&](const std::string& name) {
        handed.push_back(name + " after " + std::to_string(listed(pageSession).size()));
        if (name == "FIVE.DAT") {
            throw LeaveTheDialogue{name};
        }
    });
    page.happen({dropped({"ONE.DAT"})});
    EXPECT_EQ(pageSession.keyboard().poll(), Key{});
    page.happen({dropped({"TWO.DAT", "THREE.DAT"}), chosen("FOUR.DAT"), dropped({"FIVE.DAT"})});
    try {
        pageSession.keyboard().poll();
        FAIL() << "the handler's exception did not come out";
    } catch (const LeaveTheDialogue& leave) {
        EXPECT_EQ(leave.name, "FIVE.DAT");
    }
    EXPECT_EQ(handed, (std::vector<std::string>{"ONE.DAT after 1", "FIVE.DAT after 5"}));
}

// Chosen or dropped alone at the file prompt, a file the memory cannot hold
// is left out with a notice that names it; the others come in, and the
// files already there stay.
TEST_F(PageSessionTest, AFileTooLargeForTheMemoryIsLeftOutAndSaidSo) {
    page.happen({chosen("CHART.DAT")});
    PageSession& pageSession = start();
    std::vector<std::string> handed;
    pageSession.setDropHandler([&](const std::string& name) { handed.push_back(name); });
    FilesAdded several;
    several.files = {tooLarge("BIG.DAT"), {"NEW.DAT", Bytes{'n'}}, tooLarge("HUGE.DAT")};
    FilesAdded droppedAlone;
    droppedAlone.dropped = true;
    droppedAlone.files = {tooLarge("VAST.DAT")};
    page.happen({several, droppedAlone});
    EXPECT_EQ(pageSession.keyboard().poll(), Key{});
    EXPECT_TRUE(handed.empty()) << "a file left out is not opened";
    EXPECT_EQ(listed(*session), (std::vector<std::string>{"CHART   .DAT", "NEW     .DAT"}));
    EXPECT_EQ(page.notices,
              (std::vector<std::string>{
                  "BIG.DAT, HUGE.DAT: too large for the page's memory, not put into drive C:.",
                  "VAST.DAT: too large for the page's memory, not put into drive C:."}));
}

TEST_F(PageSessionTest, SavingOffersThePictureOfTheGraphicsScreen) {
    PageSession& pageSession = start();
    pageSession.display().present(ScreenModel{});
    page.happen({SaveAsked{}});
    pageSession.keyboard().poll();
    EXPECT_TRUE(page.downloads.empty());
    EXPECT_EQ(page.notices.size(), 1U) << "the text screen holds no picture";

    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    pageSession.display().present(screen);
    page.happen({SaveAsked{}, pressed("s", "KeyS", true)});
    pageSession.keyboard().poll();
    ASSERT_EQ(page.downloads.size(), 2U);
    EXPECT_EQ(page.downloads[0].first, "vyne-screen.png");
    const std::vector<std::uint8_t>& png = page.downloads[1].second;
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // IHDR's width and height, big-endian: 640 x 192.
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + 16, png.begin() + 24),
              (std::vector<std::uint8_t>{0, 0, 2, 0x80, 0, 0, 0, 0xC0}));
}

TEST_F(PageSessionTest, AfterTheEndOnlyReturnOrTheButtonStartsAgain) {
    PageSession& pageSession = start();
    page.thenWhileWaiting({pressed("x", "KeyX"), pressed("Pause", "Pause", true)});
    page.thenWhileWaiting({pressed("Enter", "Enter")});
    // The report's e acute (code 130) reaches the page as UTF-8.
    pageSession.holdEnded("*Break* \x82");
    EXPECT_EQ(page.endings, (std::vector<std::string>{"*Break* \xc3\xa9"}));
    EXPECT_EQ(page.runningShown, 1);
    EXPECT_EQ(page.waits, 2);

    page.thenWhileWaiting({StartAgainAsked{}});
    pageSession.holdEnded("");
    EXPECT_EQ(page.runningShown, 2);
    EXPECT_FALSE(pageSession.keyboard().takeBreak()) << "the break before the start is forgotten";
}

// A dialogue stopped by a fault of the program ends as a report does, the
// page saying why, and starts again on Return with the drive as it was; a
// file dropped meanwhile only goes into the drive.
TEST_F(PageSessionTest, AStoppedDialogueSaysWhyAndStartsAgainWithItsFiles) {
    page.happen({chosen("CHART.DAT")});
    PageSession& pageSession = start();
    std::vector<std::string> handed;
    pageSession.setDropHandler([&](const std::string& name) { handed.push_back(name); });
    page.thenWhileWaiting({pressed("x", "KeyX"), dropped({"LATE.DAT"})});
    page.thenWhileWaiting({pressed("Enter", "Enter")});
    pageSession.holdStopped("out of memory.");
    EXPECT_EQ(page.endings, (std::vector<std::string>{"Vyne stopped: out of memory."}));
    EXPECT_EQ(page.waits, 2) << "only Return starts again";
    EXPECT_EQ(page.runningShown, 1);
    EXPECT_EQ(listed(*session), (std::vector<std::string>{"CHART   .DAT", "LATE    .DAT"}));
    EXPECT_TRUE(handed.empty());
}

}  // namespace
}  // namespace vyne::web
