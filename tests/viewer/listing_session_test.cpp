#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/banner_screen.h"
#include "support/listing_directory.h"
#include "support/page_pixels.h"
#include "support/services_fixtures.h"
#include "support/temp_directory.h"
#include "support/viewer_harness.h"
#include "viewer/main_loop.h"

namespace vyne {
namespace {

namespace fs = std::filesystem;
using testing::columnPixels;
using testing::isReportRow;
using testing::listedEntries;
using testing::listingRow;
using testing::namesInReadOrder;
using testing::rowWith;
using testing::setPixels;
using testing::TempDirectory;
using testing::unite;
using testing::ViewerHarness;

constexpr int kPictureRows = 192;
const std::string kFilePromptRow = rowWith("File to display? ");
const std::string kHelpRow = rowWith("Type <Esc> to exit, or <Return> to continue...");
const std::string kFormatRow = rowWith("Format? ([1], 2 or 3) ");

// The viewer on the headless host with a scripted keyboard. The screen is
// kept each time the viewer waits for a key, and type() tells at which of
// these waits the first key it adds is taken.
class Session {
public:
    Session() {
        harness.keys.onWait([this] { waits_.push_back(harness.screen()); });
    }

    std::size_t type(const std::string& keys) {
        const std::size_t at = typed_;
        harness.keys.type(keys);
        typed_ += keys.size();
        return at;
    }
    std::size_t press(const KeyText& key) {
        harness.keys.press(key);
        return typed_++;
    }

    std::optional<ProgramEnd> run() {
        return harness.runUntilEnd([this] { MainLoop(harness.console, harness.files).run(); });
    }

    // The screen while the viewer waited for the key typed at this index.
    const ScreenModel& at(std::size_t wait) const { return waits_.at(wait); }
    std::size_t waits() const { return waits_.size(); }

    ViewerHarness harness;

private:
    std::vector<ScreenModel> waits_;
    std::size_t typed_ = 0;
};

// A directory's listing row: its entries in the order the host reads them.
std::string listingOf(const fs::path& directory,
                      const std::map<std::string, std::string>& entries) {
    return rowWith(listingRow(listedEntries(namesInReadOrder(directory), entries)));
}

void expectBlankRows(const ScreenModel& screen, int first, int last, const std::string& when) {
    for (int row = first; row <= last; ++row) {
        EXPECT_EQ(screen.rowText(row), rowWith("")) << when << ", row " << row;
    }
}

// ---- a whole run ----

// Host names with the entries the listing shows for them.
const std::map<std::string, std::string> kCurrentEntries = {
    {"FAX1.DAT", "FAX1    .DAT"},
    {"notes.txt", "notes   .txt"},
    {"README", "README      "},
    {"long picture name.dat", "LONGPI~1.DAT"},
};
const std::map<std::string, std::string> kFloppyEntries = {
    {"DISK1.DAT", "DISK1   .DAT"},
    {"fax 2.dat", "FAX2~1  .DAT"},
};

class ListingSessionTest : public ::testing::Test {
protected:
    ListingSessionTest() {
        TempDirectory& current = session.harness.directory;
        current.write("FAX1.DAT", "?0\x1a");
        current.write("notes.txt", "notes");
        current.write("README", "readme");
        current.write("long picture name.dat", "o?o0\x1a");
        current.write(".hidden.dat", "hidden");
        fs::create_directory(current.path() / "pictures");
        floppy.write("DISK1.DAT", "o0\x1a");
        floppy.write("fax 2.dat", "o0\x1a");
    }

    Session session;
    TempDirectory floppy;
};

TEST_F(ListingSessionTest, BannerHelpListingOpeningByListedNameAndDriveA) {
    session.harness.drives.map(1, floppy.string());
    const std::size_t firstPrompt = session.type("\r");
    const std::size_t help = session.type("x");
    const std::size_t afterListing = session.type("LONGPI~1.DAT\r");
    const std::size_t format = session.type("\r");
    const std::size_t lastPause = session.type(" ");
    const std::size_t endPrompt = session.type("y\r");
    const std::size_t againPrompt = session.type("a:\r");
    const std::size_t afterDriveA = session.type("\r");
    const std::size_t secondHelp = session.press(textOf(kEscape));

    const auto end = session.run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Normal);
    ASSERT_EQ(session.waits(), secondHelp + 1);

    // The banner above the first file prompt.
    const ScreenModel& start = session.at(firstPrompt);
    EXPECT_EQ(start.mode, ScreenMode::Text);
    const std::vector<std::string> banner =
        testing::bannerRows(BannerTexts{"Vyne", "1.24", "T. Parel, 10-07-88"});
    for (int row = 1; row <= 25; ++row) {
        const std::string expected =
            row == 25 ? kFilePromptRow : banner[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(start.rowText(row), expected) << "start, row " << row;
    }

    // The help prompt on the cleared screen.
    EXPECT_EQ(session.at(help).rowText(25), kHelpRow);
    expectBlankRows(session.at(help), 1, 24, "help");

    // The listing from the top-left corner, the file prompt below it.
    const ScreenModel& listed = session.at(afterListing);
    EXPECT_EQ(listed.mode, ScreenMode::Text);
    EXPECT_EQ(listed.rowText(1), listingOf(session.harness.directory.path(), kCurrentEntries));
    expectBlankRows(listed, 2, 24, "listing");
    EXPECT_EQ(listed.rowText(25), kFilePromptRow);

    // The name as listed opens the long-named file.
    EXPECT_EQ(session.at(format).mode, ScreenMode::Graphics);
    EXPECT_EQ(session.at(format).rowText(1), kFormatRow);
    EXPECT_EQ(setPixels(session.at(lastPause).page, kPictureRows - 1),
              unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(1, 0, {2, 3, 4, 5}),
                     columnPixels(2, 0, {0, 1, 2, 3, 4, 5})}));
    EXPECT_EQ(session.at(endPrompt).rowText(25),
              rowWith("End [LONGPI~1.DAT] Do you want to see another file (Y/N)? "));

    // After "y": no banner; "a:" lists drive A on the graphics screen.
    expectBlankRows(session.at(againPrompt), 1, 24, "second file prompt");
    const ScreenModel& driveA = session.at(afterDriveA);
    EXPECT_EQ(driveA.mode, ScreenMode::Graphics);
    EXPECT_EQ(driveA.rowText(1), listingOf(floppy.path(), kFloppyEntries));
    expectBlankRows(driveA, 2, 24, "listing of A");
    EXPECT_EQ(driveA.rowText(25), kFilePromptRow);
    EXPECT_EQ(session.at(secondHelp).rowText(25), kHelpRow);

    EXPECT_EQ(session.harness.screen().mode, ScreenMode::Text);
}

TEST_F(ListingSessionTest, DriveAWithoutADirectoryEndsWithFileNotFound) {
    session.type("A:\r");

    const auto end = session.run();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Failure);
    EXPECT_EQ(session.harness.screen().mode, ScreenMode::Text);
    EXPECT_EQ(session.harness.row(1), rowWith(""));
    EXPECT_TRUE(isReportRow(session.harness.row(2), "File not found")) << session.harness.row(2);
}

// ---- which answers list ----

enum class Outcome { Lists, FormatPrompt, Fails };

struct AnswerCase {
    std::string name;
    std::string answer;
    Outcome outcome;
    std::string detail;  // the drive listed ("C", "A", "B"), or the failure's message
};

class FilePromptAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(FilePromptAnswers, OnlyTheExactCommandsList) {
    const AnswerCase& c = GetParam();
    Session session;
    TempDirectory driveA;
    TempDirectory driveB;
    session.harness.directory.write("CUR.DAT", "o0");
    session.harness.directory.write("A", "o0");
    driveA.write("DRIVEA.DAT", "o0");
    driveB.write("DRIVEB.DAT", "o0");
    session.harness.drives.map(1, driveA.string());
    session.harness.drives.map(2, driveB.string());
    const std::map<std::string, fs::path> drives = {
        {"C", session.harness.directory.path()}, {"A", driveA.path()}, {"B", driveB.path()}};
    const std::map<std::string, std::string> entries = {{"CUR.DAT", "CUR     .DAT"},
                                                        {"A", "A           "},
                                                        {"DRIVEA.DAT", "DRIVEA  .DAT"},
                                                        {"DRIVEB.DAT", "DRIVEB  .DAT"}};

    session.type(c.answer + "\r");
    // The line input drops the blanks, so an answer of blanks is empty too.
    if (c.answer.find_first_not_of(' ') == std::string::npos) {
        session.type("x");
    }
    const std::size_t next = session.type("\r");
    session.press(textOf(kEscape));
    session.type("n\r");

    const auto end = session.run();

    ASSERT_TRUE(end.has_value()) << c.name;
    switch (c.outcome) {
        case Outcome::Lists: {
            const ScreenModel& listed = session.at(next);
            EXPECT_EQ(listed.mode, ScreenMode::Text);
            EXPECT_EQ(listed.rowText(1), listingOf(drives.at(c.detail), entries));
            EXPECT_EQ(listed.rowText(25), kFilePromptRow);
            EXPECT_EQ(end->kind(), EndKind::Normal);
            break;
        }
        case Outcome::FormatPrompt:
            EXPECT_EQ(session.at(next).mode, ScreenMode::Graphics);
            EXPECT_EQ(session.at(next).rowText(1), kFormatRow);
            EXPECT_EQ(end->kind(), EndKind::Normal);
            break;
        case Outcome::Fails:
            // Taken as a file name: the screen went to graphics mode first.
            EXPECT_EQ(end->kind(), EndKind::Failure);
            EXPECT_EQ(session.harness.screen().mode, ScreenMode::Graphics);
            EXPECT_TRUE(isReportRow(session.harness.row(2), c.detail)) << session.harness.row(2);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FilePromptAnswers,
    ::testing::Values(AnswerCase{"Empty", "", Outcome::Lists, "C"},
                      AnswerCase{"Blanks", "   ", Outcome::Lists, "C"},
                      AnswerCase{"UpperA", "A:", Outcome::Lists, "A"},
                      AnswerCase{"LowerA", "a:", Outcome::Lists, "A"},
                      AnswerCase{"LowerAInBlanks", "  a:  ", Outcome::Lists, "A"},
                      AnswerCase{"UpperB", "B:", Outcome::Lists, "B"},
                      AnswerCase{"LowerB", "b:", Outcome::Lists, "B"},
                      AnswerCase{"UpperBInBlanks", " B: ", Outcome::Lists, "B"},
                      AnswerCase{"LoneLetter", "a", Outcome::FormatPrompt, ""},
                      AnswerCase{"DriveC", "C:", Outcome::Fails, "File not found"},
                      AnswerCase{"DriveAWithPattern", "a:*.*", Outcome::Fails, "File not found"},
                      AnswerCase{"DriveAWithBackslash", "a:\\", Outcome::Fails, "File not found"},
                      AnswerCase{"DriveBWithName", "b:DRIVEA.DAT", Outcome::Fails,
                                 "File not found"},
                      AnswerCase{"TwoLetters", "AB:", Outcome::Fails, "Bad file number"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// ---- drives given on the command line ----

enum class DriveDirectory { Present, Missing, Unreadable };

struct DriveCase {
    std::string name;
    DriveDirectory directory;
    std::string answer;
    std::string failure;  // empty: no failure
};

class DriveOption : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveOption, ListsAndOpensAMappedDriveOrReportsItNotReady) {
    const DriveCase& c = GetParam();
    if (c.directory == DriveDirectory::Unreadable && !testing::permissionsStopReading()) {
        GTEST_SKIP() << "running as root, where taking away permissions does not stop reading";
    }
    TempDirectory floppy;
    floppy.write("DISK1.DAT", "o0\x1a");
    fs::path directory = floppy.path();
    if (c.directory == DriveDirectory::Missing) {
        directory /= "missing";
    } else if (c.directory == DriveDirectory::Unreadable) {
        fs::permissions(floppy.path(), fs::perms::none);
    }
    const std::string mapping = "A=" + directory.string();
    const CommandLine command = parseCommandLine({"--drive", mapping});
    ASSERT_TRUE(std::holds_alternative<RunViewer>(command));

    Session session;
    session.harness.drives = std::get<RunViewer>(command).drives;
    session.harness.drives.map(host::Drives::kCurrentDrive, session.harness.directory.string());
    // After a listing: an empty name, then Esc at the help prompt. After an
    // opening: the format, Esc at the last screen pause, then "n".
    session.type(c.answer + "\r");
    const std::size_t next = session.type("\r");
    session.press(textOf(kEscape));
    const std::size_t endPrompt = session.type("n\r");

    const auto end = session.run();

    ASSERT_TRUE(end.has_value());
    if (!c.failure.empty()) {
        EXPECT_EQ(end->kind(), EndKind::Failure);
        EXPECT_TRUE(isReportRow(session.harness.row(2), c.failure)) << session.harness.row(2);
    } else if (c.answer == "A:") {
        EXPECT_EQ(session.at(next).rowText(1), rowWith("DISK1   .DAT"));
    } else {
        EXPECT_EQ(session.at(next).rowText(1), kFormatRow);
        EXPECT_EQ(session.at(endPrompt).rowText(25),
                  rowWith("End [" + c.answer + "] Do you want to see another file (Y/N)? "));
        EXPECT_EQ(setPixels(session.at(endPrompt).page, kPictureRows - 1),
                  columnPixels(0, 0, {0, 1, 2, 3, 4, 5}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directories, DriveOption,
    ::testing::Values(
        DriveCase{"PresentListed", DriveDirectory::Present, "A:", ""},
        DriveCase{"PresentOpened", DriveDirectory::Present, "A:DISK1.DAT", ""},
        DriveCase{"PresentOpenedInLowerCase", DriveDirectory::Present, "a:disk1.dat", ""},
        DriveCase{"MissingListed", DriveDirectory::Missing, "A:", "Disk not Ready"},
        DriveCase{"MissingOpened", DriveDirectory::Missing, "A:DISK1.DAT", "Disk not Ready"},
        DriveCase{"UnreadableListed", DriveDirectory::Unreadable, "A:", "Disk not Ready"},
        DriveCase{"UnreadableOpened", DriveDirectory::Unreadable, "A:DISK1.DAT", "Disk not Ready"}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vyne
