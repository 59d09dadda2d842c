/*
 * Checks the drive that holds files in memory for the web page: how it lists them under DOS short
 * names, and how it opens them by a typed name or by a path. Files go in through add; reading goes
 * through a ByteSource, which the helpers below drain into a string for comparison. Listing and
 * opening follow different rules, above all for names that begin with a dot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/memory_drive.h"

namespace vyne::web {
namespace {

MemoryDrive::Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::string readAll(ByteSource& source) {
    std::string text;
    // Smaller than the test files, so their contents take several reads and the source has to keep
    // its place between them. A read of 0 bytes is the end.
    std::uint8_t buffer[3];
    while (const std::size_t count = source.read(buffer, sizeof buffer)) {
        text.append(buffer, buffer + count);
    }
    return text;
}

std::vector<std::string> listed(const MemoryDrive& drive, int number = 0) {
    std::vector<std::string> entries;
    const std::optional<std::vector<ShortName>> names = drive.shortNames(number);
    // The result is used without a check, so call this only for a drive that exists: 0, the
    // current one, or 3, C:.
    for (const ShortName& name : *names) {
        entries.push_back(listingEntry(name));
    }
    return entries;
}

std::string contentsOf(DriveFiles::Opened opened) {
    EXPECT_EQ(opened.result, FileOpenResult::Opened);
    // A failed open is reported above but does not stop the test, so a missing file must not be
    // dereferenced.
    return opened.file ? readAll(*opened.file) : std::string{};
}

TEST(MemoryDriveTest, ListsTheFilesInTheOrderTheyCameUnderTheirShortNames) {
    MemoryDrive drive;
    drive.add("THIN.DAT", bytesOf("thin"));
    drive.add("chart.dat", bytesOf("chart"));
    // The space is dropped, six characters and ~1 make the name, and the extension is cut to
    // three: LONGPI~1.JPE. The case of chart.dat is kept, and .hidden gets no entry.
    drive.add("long picture.jpeg", bytesOf("long"));
    drive.add("NOEXT", bytesOf("none"));
    drive.add(".hidden", bytesOf("hidden"));
    const std::vector<std::string> expected{"THIN    .DAT", "chart   .dat", "LONGPI~1.JPE",
                                            "NOEXT       "};
    EXPECT_EQ(listed(drive), expected);
    EXPECT_EQ(listed(drive, 3), expected) << "C:, the current drive";
}

TEST(MemoryDriveTest, OnlyDriveCExists) {
    MemoryDrive drive;
    drive.add("CHART.DAT", bytesOf("chart"));
    EXPECT_FALSE(drive.shortNames(1).has_value()) << "A:";
    EXPECT_FALSE(drive.shortNames(2).has_value()) << "B:";
    EXPECT_EQ(drive.open(1, "CHART   ", "DAT").result, FileOpenResult::NotFound);
}

TEST(MemoryDriveTest, OpensATypedNameInEitherCaseOrAnAlias) {
    MemoryDrive drive;
    drive.add("chart.dat", bytesOf("chart"));
    drive.add("long picture.jpeg", bytesOf("long"));
    // Typed names come padded with blanks, to 8 characters for the name and 3 for the extension.
    EXPECT_EQ(contentsOf(drive.open(0, "CHART   ", "DAT")), "chart");
    EXPECT_EQ(contentsOf(drive.open(3, "LONGPI~1", "JPE")), "long");
    // The long name merely cut to 8 characters is not its alias and finds nothing.
    EXPECT_EQ(drive.open(0, "LONG PIC", "JPE").result, FileOpenResult::NotFound);
    EXPECT_EQ(drive.open(0, ".HIDDEN ", "   ").result, FileOpenResult::NotFound);
}

TEST(MemoryDriveTest, AFilePutInAgainTakesTheOldOnesPlaceWhileAnOpenedOneReadsOn) {
    MemoryDrive drive;
    drive.add("A.DAT", bytesOf("first"));
    drive.add("B.DAT", bytesOf("b"));
    DriveFiles::Opened opened = drive.open(0, "A       ", "DAT");
    // Replaces the contents while the first version is still open. That one must read on to its
    // own end, and the file keeps its place before B.DAT.
    drive.add("A.DAT", bytesOf("second"));
    EXPECT_EQ(listed(drive), (std::vector<std::string>{"A       .DAT", "B       .DAT"}));
    EXPECT_EQ(readAll(*opened.file), "first");
    EXPECT_EQ(contentsOf(drive.open(0, "A       ", "DAT")), "second");
}

TEST(MemoryDriveTest, TheAddressNamesAFileByItsOwnNameOrItsShortName) {
    MemoryDrive drive;
    drive.add("long picture.jpeg", bytesOf("long"));
    drive.add("THIN.DAT", bytesOf("thin"));
    EXPECT_EQ(contentsOf(drive.openHostPath("long picture.jpeg")), "long");
    // The short name is found in either case, and likewise thin.dat below finds THIN.DAT.
    EXPECT_EQ(contentsOf(drive.openHostPath("longpi~1.jpe")), "long");
    EXPECT_EQ(contentsOf(drive.openHostPath("thin.dat")), "thin");
    // A name without its extension is not completed.
    EXPECT_EQ(drive.openHostPath("THIN").result, FileOpenResult::NotFound);
    EXPECT_EQ(drive.openHostPath("").result, FileOpenResult::NotFound);
}

// As `vyne .fax` opens the file on the host: only the listing leaves it out.
TEST(MemoryDriveTest, AFileBeginningWithADotOpensByItsOwnNameAlone) {
    MemoryDrive drive;
    drive.add(".fax", bytesOf("hidden"));
    drive.add("FAX", bytesOf("shown"));
    EXPECT_EQ(contentsOf(drive.openHostPath(".fax")), "hidden");
    // A name with a leading dot has no short name to fall back on, so the case must match exactly.
    EXPECT_EQ(drive.openHostPath(".FAX").result, FileOpenResult::NotFound);
    EXPECT_EQ(listed(drive), (std::vector<std::string>{"FAX         "}));
    // The typed name FAX must find the plain file, not the one with the dot, although that was
    // added first.
    EXPECT_EQ(contentsOf(drive.open(0, "FAX     ", "   ")), "shown");
}

TEST(MemoryDriveTest, AnOpenedFileKnowsItsSize) {
    MemoryDrive drive;
    drive.add("A.DAT", bytesOf("12345"));
    EXPECT_EQ(drive.openHostPath("A.DAT").file->sizeHint(), 5U);
}

TEST(MemoryDriveTest, ShowsANameInCodePage437WithAQuestionMarkForTheRest) {
    const MemoryDrive drive;
    // e acute is 130 in code page 437; the euro sign has no code there.
    EXPECT_EQ(drive.shownNameOf("caf\xc3\xa9 \xe2\x82\xac.dat"), "caf\x82 ?.dat");
}

}  // namespace
}  // namespace vyne::web
