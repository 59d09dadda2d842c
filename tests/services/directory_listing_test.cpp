/*
 * Checks what listFiles leaves on the screen for different directories, file patterns and drives.
 * A test fills a directory or maps a drive, lists, and then reads back screen rows and the cursor.
 * Entries appear in the order in which the host returns names, so tests with several files work
 * out their expected rows from that same directory. A listing that returns normally gives no
 * ProgramEnd, while a failing one gives a ProgramEnd and leaves its message on row 2.
 */
#include "services/directory_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/listing_directory.h"
#include "support/services_fixtures.h"
#include "support/temp_directory.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

namespace fs = std::filesystem;
using testing::isReportRow;
using testing::keepOnly;
using testing::listedEntries;
using testing::listingRow;
using testing::namesInReadOrder;
using testing::rowWith;
using testing::TempDirectory;
using testing::ViewerHarness;

// Six entries of 13 columns take 78 of the 80 columns, so a full row leaves columns 79 and 80
// blank.
constexpr std::size_t kEntriesPerRow = 6;
constexpr std::size_t kEntryWidth = 13;  // 12 characters and a blank
constexpr int kScrollingRows = 24;
const std::string kPromptRow = rowWith("File to display? ");

class DirectoryListingTest : public ::testing::Test {
protected:
    // The result is empty when listFiles returns normally and holds a value when it ends the
    // program, so callers use has_value() to tell the two apart.
    std::optional<ProgramEnd> list(const std::string& pattern) {
        return harness.runUntilEnd(
            [&] { listFiles(harness.console, harness.files, pattern, testing::kTestSite); });
    }

    // Something on row 25 that a listing must leave alone, as the file
    // prompt stands there when the main loop lists.
    void markPromptRow() {
        harness.console.moveCursor(25, 1, testing::kTestSite);
        harness.console.printText("File to display? ");
        // The listing starts at the cursor, so without this move the first entry would land behind
        // the prompt text on row 25.
        harness.console.moveCursor(1, 1, testing::kTestSite);
    }

    // The ASSERT guards the uses of end below it, but it leaves this helper and not the calling
    // test. Callers therefore return right afterwards or wrap the call in EXPECT_NO_FATAL_FAILURE.
    void expectFailure(const std::optional<ProgramEnd>& end, const std::string& message) {
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->kind(), EndKind::Failure);
        EXPECT_TRUE(isReportRow(harness.row(2), message)) << harness.row(2);
        EXPECT_EQ(harness.row(1), rowWith(""));
    }

    ViewerHarness harness;
};

// ---- layout ----

std::string numberedName(int number) {
    // Numbers must stay within 0 to 999, because numberedEntry cuts the name after its fourth
    // character. 1000 would give F1000.DAT, which would be split after F100.
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.DAT", number);
    return name;
}

// F001.DAT is listed as "F001    .DAT".
std::string numberedEntry(const std::string& hostName) {
    return hostName.substr(0, 4) + "    " + hostName.substr(4);
}

// The last three values follow from the first. The listing rows are the files divided by six,
// rounded up, and each row ends in a line break. The first 23 breaks move the cursor down and
// later ones scroll, so scrolled is listingRows minus 23 but at least 0, and cursorRow is
// listingRows plus 1 but at most 24. For 145 files that makes 25 rows, 2 scrolls and cursor row
// 24.
struct LayoutCase {
    int files;
    int listingRows;  // rows of six entries, the last maybe fewer
    int scrolled;     // rows 1 to 24 scrolled up by the line breaks
    int cursorRow;
};

class ListingLayout : public DirectoryListingTest,
                      public ::testing::WithParamInterface<LayoutCase> {};

// With width 80 an entry starts at columns 1, 14, 27, 40, 53 and 66; each
// row ends with a line break, and once the rows 1 to 24 are full every line
// break scrolls them up by one.
TEST_P(ListingLayout, SixEntriesToARowThenALineBreakScrollingRowsOneTo24) {
    const LayoutCase c = GetParam();
    for (int i = 1; i <= c.files; ++i) {
        harness.directory.write(numberedName(i), "x");
    }
    std::vector<std::string> entries;
    for (const std::string& name : namesInReadOrder(harness.directory.path())) {
        entries.push_back(numberedEntry(name));
    }
    // A name missing from the read order would also be missing from the expected rows, so the
    // count is checked before listing.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(c.files));
    markPromptRow();

    const auto end = list("*.*");

    ASSERT_FALSE(end.has_value()) << end->report();
    std::vector<std::string> listingRows;
    for (std::size_t first = 0; first < entries.size(); first += kEntriesPerRow) {
        const auto last = std::min(entries.size(), first + kEntriesPerRow);
        listingRows.push_back(rowWith(listingRow({entries.begin() + static_cast<long>(first),
                                                  entries.begin() + static_cast<long>(last)})));
    }
    ASSERT_EQ(listingRows.size(), static_cast<std::size_t>(c.listingRows));
    for (int row = 1; row <= kScrollingRows; ++row) {
        // Screen row 1 shows the first listing row that was not scrolled away. With 145 files and
        // 2 scrolls, row 1 shows index 2, row 23 shows index 24 with the one leftover entry, and
        // row 24 asks for index 25, past the end, so it must be blank.
        const auto shown = static_cast<std::size_t>(row - 1 + c.scrolled);
        const std::string want = shown < listingRows.size() ? listingRows[shown] : rowWith("");
        EXPECT_EQ(harness.row(row), want) << "row " << row;
    }
    EXPECT_EQ(harness.row(25), kPromptRow);
    EXPECT_EQ(harness.console.scrollCount(), static_cast<std::uint64_t>(c.scrolled));
    EXPECT_EQ(harness.screen().cursorRow, c.cursorRow);
    EXPECT_EQ(harness.screen().cursorColumn, 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, ListingLayout,
                         ::testing::Values(LayoutCase{1, 1, 0, 2}, LayoutCase{5, 1, 0, 2},
                                           LayoutCase{6, 1, 0, 2}, LayoutCase{7, 2, 0, 3},
                                           LayoutCase{12, 2, 0, 3}, LayoutCase{138, 23, 0, 24},
                                           LayoutCase{143, 24, 1, 24}, LayoutCase{144, 24, 1, 24},
                                           LayoutCase{145, 25, 2, 24}, LayoutCase{151, 26, 3, 24}),
                         [](const auto& info) {
                             return std::to_string(info.param.files) + "Files";
                         });

TEST_F(DirectoryListingTest, SevenEntriesAreSixOnRowOneAndTheSeventhAloneOnRowTwo) {
    for (int i = 1; i <= 7; ++i) {
        harness.directory.write(numberedName(i), "x");
    }
    const std::vector<std::string> names = namesInReadOrder(harness.directory.path());

    list("*.*");

    const std::string row1 = harness.row(1);
    const std::size_t startColumns[] = {1, 14, 27, 40, 53, 66};
    for (std::size_t i = 0; i < std::size(startColumns); ++i) {
        EXPECT_EQ(row1.substr(startColumns[i] - 1, kEntryWidth), numberedEntry(names[i]) + " ")
            << "entry " << i + 1;
    }
    EXPECT_EQ(row1.substr(78), "  ");
    EXPECT_EQ(harness.row(2), rowWith(numberedEntry(names[6])));
    EXPECT_EQ(harness.screen().cursorRow, 3);
    EXPECT_EQ(harness.screen().cursorColumn, 1);
}

// A full row and the end of the listing fall together at six entries. They must share one line
// break, so the cursor stands on row 2 and not on row 3.
TEST_F(DirectoryListingTest, SixEntriesEndWithOneLineBreakOnly) {
    for (int i = 1; i <= 6; ++i) {
        harness.directory.write(numberedName(i), "x");
    }

    list("*.*");

    EXPECT_EQ(harness.row(2), rowWith(""));
    EXPECT_EQ(harness.screen().cursorRow, 2);
    EXPECT_EQ(harness.screen().cursorColumn, 1);
}

TEST_F(DirectoryListingTest, ListsFromWhereTheCursorStands) {
    harness.directory.write("FAX1.DAT", "x");
    harness.console.moveCursor(4, 30, testing::kTestSite);

    list("*.*");

    EXPECT_EQ(harness.row(4), rowWith("FAX1    .DAT", 30));
    EXPECT_EQ(harness.screen().cursorRow, 5);
    EXPECT_EQ(harness.screen().cursorColumn, 1);
}

// ---- patterns ----

struct PatternCase {
    std::string pattern;
    std::set<std::string> listed;  // host names; empty: "File not found"
};

// Host names and the 12 characters shown for them. Case is kept, README has blanks in place of the
// dot and extension, and a name that does not fit 8.3 is shown by its alias.
const std::map<std::string, std::string> kPatternFixture = {
    {"FAX1.DAT", "FAX1    .DAT"}, {"FAX2.DAT", "FAX2    .DAT"},        {"fax3.dat", "fax3    .dat"},
    {"FAX.DAT", "FAX     .DAT"},  {"FAX10.DAT", "FAX10   .DAT"},       {"NOTE.TXT", "NOTE    .TXT"},
    {"README", "README      "},   {"fax picture.dat", "FAXPIC~1.DAT"},
};

class ListingPatterns : public DirectoryListingTest,
                        public ::testing::WithParamInterface<PatternCase> {};

TEST_P(ListingPatterns, ListsTheMatchingFilesInDirectoryOrder) {
    const PatternCase& c = GetParam();
    for (const auto& [name, entry] : kPatternFixture) {
        harness.directory.write(name, "x");
    }

    const auto end = list(c.pattern);

    if (c.listed.empty()) {
        expectFailure(end, "File not found");
        return;
    }
    ASSERT_FALSE(end.has_value()) << c.pattern << ": " << end->report();
    const std::vector<std::string> entries = listedEntries(
        keepOnly(namesInReadOrder(harness.directory.path()), c.listed), kPatternFixture);
    EXPECT_EQ(harness.row(1), rowWith(listingRow(entries).substr(0, kEntriesPerRow * kEntryWidth)))
        << c.pattern;
    if (entries.size() > kEntriesPerRow) {
        EXPECT_EQ(harness.row(2),
                  rowWith(listingRow({entries.begin() + kEntriesPerRow, entries.end()})))
            << c.pattern;
    }
}

// Must hold the same names as the keys of kPatternFixture, or a file added there would be listed
// without being expected.
const std::set<std::string> kAllNames = {"FAX1.DAT",  "FAX2.DAT", "fax3.dat", "FAX.DAT",
                                         "FAX10.DAT", "NOTE.TXT", "README",   "fax picture.dat"};

// Base name and extension are matched separately, each padded with blanks. A lone * therefore asks
// for a blank extension and finds just README, *.TX misses NOTE.TXT because its third extension
// position is a blank, and FAX1 misses FAX1.DAT. Letter case makes no difference, and C: reads the
// same directory as no prefix.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ListingPatterns,
    ::testing::Values(PatternCase{"*.*", kAllNames}, PatternCase{"C:*.*", kAllNames},
                      PatternCase{"c:*.*", kAllNames}, PatternCase{"????????.???", kAllNames},
                      // "?" stands for one position of the padded name, a blank included.
                      PatternCase{"FAX?.DAT", {"FAX1.DAT", "FAX2.DAT", "fax3.dat", "FAX.DAT"}},
                      PatternCase{"fax?.dat", {"FAX1.DAT", "FAX2.DAT", "fax3.dat", "FAX.DAT"}},
                      PatternCase{"FAX??.DAT",
                                  {"FAX1.DAT", "FAX2.DAT", "fax3.dat", "FAX.DAT", "FAX10.DAT"}},
                      PatternCase{"*.DAT",
                                  {"FAX1.DAT", "FAX2.DAT", "fax3.dat", "FAX.DAT", "FAX10.DAT",
                                   "fax picture.dat"}},
                      PatternCase{"F*.D*",
                                  {"FAX1.DAT", "FAX2.DAT", "fax3.dat", "FAX.DAT", "FAX10.DAT",
                                   "fax picture.dat"}},
                      PatternCase{"*.T?T", {"NOTE.TXT"}}, PatternCase{"*", {"README"}},
                      PatternCase{"README", {"README"}}, PatternCase{"FAX1.DAT", {"FAX1.DAT"}},
                      PatternCase{"FAXPIC~1.*", {"fax picture.dat"}},
                      // The host name of an aliased file is no 8.3 name to match.
                      PatternCase{"FAXPICTU.*", {}}, PatternCase{"*.TX", {}},
                      PatternCase{"NOPE.*", {}}, PatternCase{"FAX1", {}}));

// ---- nothing to list ----

struct EmptyCase {
    std::string name;
    void (*fill)(const TempDirectory&);
};

class NothingToList : public DirectoryListingTest,
                      public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingToList, EndsWithFileNotFoundOnRowTwo) {
    GetParam().fill(harness.directory);
    EXPECT_NO_FATAL_FAILURE(expectFailure(list("*.*"), "File not found"));
}

INSTANTIATE_TEST_SUITE_P(
    Directories, NothingToList,
    ::testing::Values(EmptyCase{"Empty", [](const TempDirectory&) {}},
                      EmptyCase{"SubdirectoriesAndDotFiles",
                                [](const TempDirectory& dir) {
                                    // PICS.DAT would match as a file name, so its absence shows
                                    // that directories are left out. The file written inside it
                                    // shows that the listing does not go down into them.
                                    fs::create_directory(dir.path() / "SUB");
                                    fs::create_directory(dir.path() / "PICS.DAT");
                                    fs::create_directory(dir.path() / "long directory name");
                                    dir.write("PICS.DAT/FAX1.DAT", "x");
                                    dir.write(".hidden", "x");
                                    dir.write(".FAX1.DAT", "x");
                                    dir.write(".a long hidden name", "x");
                                }},
                      EmptyCase{"OtherKindsOfEntry",
                                [](const TempDirectory& dir) {
                                    // These names would all fit 8.3, so it is the kind of entry
                                    // that keeps them out: a directory, links to a directory, to
                                    // nothing and to a device, and a pipe.
                                    fs::create_directory(dir.path() / "SUB");
                                    fs::create_directory_symlink(dir.path() / "SUB",
                                                                 dir.path() / "LINK");
                                    fs::create_symlink("GONE", dir.path() / "BROKEN.DAT");
                                    fs::create_symlink("/dev/null", dir.path() / "NULL.DAT");
                                    testing::makeFifo(dir.path() / "PIPE.DAT");
                                }}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return info.param.name; });

// ---- drives ----

TEST(DirectoryListing, ADriveThatIsNotMappedHasNoFiles) {
    // Opening a file on Z: fails as a bad name, but listing it reports the same as an unmapped
    // drive. Each pattern gets a new harness, so a report left on the screen by the previous one
    // cannot satisfy the check.
    for (const std::string pattern : {"A:*.*", "b:*.*", "D:*.*", "Y:*.*", "Z:*.*"}) {
        ViewerHarness harness;
        harness.directory.write("FAX1.DAT", "x");
        const auto end = harness.runUntilEnd(
            [&] { listFiles(harness.console, harness.files, pattern, testing::kTestSite); });
        ASSERT_TRUE(end.has_value()) << pattern;
        EXPECT_TRUE(isReportRow(harness.row(2), "File not found")) << pattern << harness.row(2);
    }
}

TEST_F(DirectoryListingTest, AMappedDriveListsItsOwnDirectory) {
    harness.directory.write("HERE.DAT", "x");
    TempDirectory floppy;
    floppy.write("DISK1.DAT", "x");
    // Drive numbers count from A as 1. HERE.DAT lies on the current drive and must not appear.
    harness.drives.map(1, floppy.string());

    ASSERT_FALSE(list("a:*.*").has_value());

    EXPECT_EQ(harness.row(1), rowWith("DISK1   .DAT"));
}

TEST_F(DirectoryListingTest, AMappedDriveWithoutItsDirectoryIsNotReady) {
    // The drive is mapped but its directory does not exist, which gives a different message from a
    // drive without a mapping.
    harness.drives.map(2, (harness.directory.path() / "missing").string());
    EXPECT_NO_FATAL_FAILURE(expectFailure(list("B:*.*"), "Disk not Ready"));
}

TEST_F(DirectoryListingTest, AMappedDriveThatCannotBeReadIsNotReady) {
    if (!testing::permissionsStopReading()) {
        GTEST_SKIP() << "running as root, where taking away permissions does not stop reading";
    }
    TempDirectory locked;
    locked.write("DISK1.DAT", "x");
    // This has to follow the write, since no file can be created in a directory without
    // permissions.
    fs::permissions(locked.path(), fs::perms::none);
    harness.drives.map(1, locked.string());
    EXPECT_NO_FATAL_FAILURE(expectFailure(list("A:*.*"), "Disk not Ready"));
}

}  // namespace
}  // namespace vyne
