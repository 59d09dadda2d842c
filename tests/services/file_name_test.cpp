/*
 * Checks how a typed file name is split and what opening it then does. The first table hands names
 * straight to parseFileName and looks at which of three result types comes back: a disk name, a
 * device or a bad name. The second opens names through harness.files on a directory with known
 * contents, so the same rules are seen together with file lookup, drive mapping and the failure
 * message on the screen. A changed naming rule can therefore affect rows in both tables.
 */
#include "services/file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <variant>

#include "support/services_fixtures.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::isReportRow;
using testing::ViewerHarness;

// ---- How a name splits into drive, device and 8 + 3 positions ----

struct NameRow {
    std::string name;
    // A disk name: drive and the 11 positions; a device; or a failure.
    enum Kind { Disk, DeviceName, Bad } kind;
    // 0 is the current drive, A is 1, and so on up to Y as 25.
    int drive = 0;
    std::string positions;  // base name (8) and extension (3)
    Device device = Device::Disk;
    FailureCode failure = FailureCode::BadFileNumber;
};

// These helpers fill NameRow by position, so the order of its fields must not change. Fields that
// a kind does not use get default values, which the test does not look at.
NameRow disk(std::string name, int drive, std::string positions) {
    return {std::move(name), NameRow::Disk, drive, std::move(positions)};
}
NameRow device(std::string name, Device which) {
    return {std::move(name), NameRow::DeviceName, 0, {}, which};
}
NameRow bad(std::string name, FailureCode failure = FailureCode::BadFileNumber) {
    return {std::move(name), NameRow::Bad, 0, {}, Device::Disk, failure};
}

void PrintTo(const NameRow& row, std::ostream* out) { *out << "name [" << row.name << "]"; }

class FileNameTable : public ::testing::TestWithParam<NameRow> {};

TEST_P(FileNameTable, SplitsTheNameByTheRules) {
    const NameRow& row = GetParam();
    const ParsedFileName parsed = parseFileName(row.name);
    switch (row.kind) {
        case NameRow::Disk: {
            // The ASSERT has to come before std::get, which throws when the variant holds another
            // type.
            ASSERT_TRUE(std::holds_alternative<DiskFileName>(parsed)) << row.name;
            const auto& name = std::get<DiskFileName>(parsed);
            EXPECT_EQ(name.drive, row.drive) << row.name;
            EXPECT_EQ(name.baseName + name.extension, row.positions) << row.name;
            // The joined text would also match if the name were divided at another place, so the
            // two lengths are checked as well.
            EXPECT_EQ(name.baseName.size(), 8U);
            EXPECT_EQ(name.extension.size(), 3U);
            break;
        }
        case NameRow::DeviceName:
            ASSERT_TRUE(std::holds_alternative<DeviceFileName>(parsed)) << row.name;
            EXPECT_EQ(std::get<DeviceFileName>(parsed).device, row.device) << row.name;
            break;
        case NameRow::Bad:
            ASSERT_TRUE(std::holds_alternative<BadFileName>(parsed)) << row.name;
            EXPECT_EQ(std::get<BadFileName>(parsed).failure, row.failure) << row.name;
            break;
    }
}

// The longest options accepted after COM1: and COM2:, and one character more. After KYBD: even the
// longer text is accepted.
const std::string k64(64, 'o');
const std::string k65(65, 'o');

// The first colon ends the prefix, so A:B:C is B:C on drive 1. A dot moves on to the ninth
// position: AB.C gives AB, six blanks, C and two blanks. A second dot directly after the first
// changes nothing, as in AB..C, but one inside a started extension is bad, as in ABC.DE.F. So is a
// dot after nine characters, as in ABCDEFGHI.X, while after eleven it is no longer looked at. The
// name with a null character needs its explicit length of 4, or the string would end after FA.
INSTANTIATE_TEST_SUITE_P(
    Rules, FileNameTable,
    ::testing::Values(
        // No prefix: the current drive, case as typed.
        disk("fax1.dat", 0, "fax1    dat"), disk("FAX1.DAT", 0, "FAX1    DAT"),
        disk("", 0, "           "), disk("X", 0, "X          "),
        // One-character prefixes: A to Y in either case, and "@" for the current drive.
        disk("a:fax1.dat", 1, "fax1    dat"), disk("A:X", 1, "X          "),
        disk("B:X", 2, "X          "), disk("c:X", 3, "X          "),
        disk("Y:X", 25, "X          "), disk("y:X", 25, "X          "),
        disk("@:X", 0, "X          "), disk("A:", 1, "           "), bad("Z:FILE"), bad("z:FILE"),
        bad("1:FILE"), bad(":FILE"), bad("[:FILE"), bad("`:FILE"), bad("?:FILE"), bad(" :FILE"),
        // Longer prefixes are device names, matched whole without regard to case.
        device("KYBD:", Device::Keyboard), device("kybd:", Device::Keyboard),
        device("KyBd:anything", Device::Keyboard), device("SCRN:", Device::Screen),
        device("LPT1:", Device::Printer1), device("lpt2:", Device::Printer2),
        device("LPT3:", Device::Printer3), device("CAS1:", Device::Cassette),
        device("COM1:", Device::Serial1), device("com2:", Device::Serial2),
        device("COM1:" + k64, Device::Serial1), device("COM2:" + k64, Device::Serial2),
        device("KYBD:" + k65, Device::Keyboard), bad("XY:FILE"), bad("KYB:"), bad("KYBDX:"),
        bad("LPT4:"), bad("COM3:"), bad(" KYBD:"), bad("@@:X"),
        // 65 characters or more of options after COM1: or COM2:.
        bad("COM1:" + k65, FailureCode::BadFileName), bad("com2:" + k65, FailureCode::BadFileName),
        bad("COM1:" + k65 + "more", FailureCode::BadFileName),
        // A device's name follows the rules of a file's name, except the
        // options of a serial port.
        bad("KYBD:.X"), bad("SCRN:ABC.DE.F"), bad("LPT1:A\x01"), bad("CAS1:."),
        device("COM1:.9600,N,8,1", Device::Serial1), device("COM2:A.B.C", Device::Serial2),
        // The 11 positions, filled from the left.
        disk("ABCDEFGHIJK", 0, "ABCDEFGHIJK"), disk("ABCDEFGHIJKLMN", 0, "ABCDEFGHIJK"),
        disk("ABCDEFGH.IJK", 0, "ABCDEFGHIJK"), disk("ABCDEFGH..IJK", 0, "ABCDEFGHIJK"),
        disk("ABCDEFGHIJK.", 0, "ABCDEFGHIJK"), disk("ABCDEFGHIJK.X.Y", 0, "ABCDEFGHIJK"),
        disk("AB..C", 0, "AB      C  "), disk("AB.C", 0, "AB      C  "),
        disk("ABC.", 0, "ABC        "), disk("ABC.DEFG", 0, "ABC     DEF"),
        disk("A B.C", 0, "A B     C  "), disk("   .DAT", 0, "        DAT"),
        disk("a.b", 0, "a       b  "), disk("ABCDEFGHI", 0, "ABCDEFGHI  "),
        disk("SUB/FILE.DAT", 0, "SUB/FILEDAT"), disk("A:B:C", 1, "B:C        "),
        disk("*.*", 0, "*       *  "), disk("\xe9t\xe9", 0, "\xe9t\xe9        "),
        // Bad names.
        bad(".DAT"), bad("."), bad(".."), bad("../FAX1.DAT"), bad("ABCDEFGHI.X"), bad("ABC.DE.F"),
        bad("ABC.D.E"), bad("A:.DAT"), bad("FAX\x01.DAT"), bad("FAX1.DA\x1f"),
        bad(std::string{"FA\0X", 4}), bad("FAX\t1")));

// Reading stops once eleven positions are filled, so neither the control character nor the two
// dots can make these names bad.
TEST(FileName, PositionsBeyondTheEleventhAreIgnoredEvenWhenTheyWouldBeBad) {
    EXPECT_TRUE(std::holds_alternative<DiskFileName>(parseFileName("ABCDEFGHIJK\x01")));
    EXPECT_TRUE(std::holds_alternative<DiskFileName>(parseFileName("ABCDEFGHIJK..")));
}

// ---- openForReading: names and outcomes on a directory ----

struct OpenRow {
    std::string name;
    // The file whose first character is read, or the failure's message.
    std::string opens;
    // A message here makes the table test expect a failure. The opens helper leaves it empty and
    // supplies the text to be read instead.
    std::string failure;
};

OpenRow opens(std::string name, std::string file) { return {std::move(name), std::move(file), {}}; }
OpenRow fails(std::string name, std::string message) {
    return {std::move(name), {}, std::move(message)};
}

void PrintTo(const OpenRow& row, std::ostream* out) { *out << "name [" << row.name << "]"; }

class OpenForReadingTable : public ::testing::TestWithParam<OpenRow> {
protected:
    OpenForReadingTable() {
        // Every file starts with its own name, so a read tells which one opened.
        for (const char* file : {"FAX1.DAT", "ABCDEFGH.IJK", "AB.C", "ABC", "X"}) {
            harness.directory.write(file, file);
        }
        // Both directory names fit the 8 + 3 positions, so the failing rows for them show that a
        // directory is not opened as a file.
        std::filesystem::create_directory(harness.directory.path() / "SUBDIR");
        std::filesystem::create_directory(harness.directory.path() / "SUB.DIR");
        // This file exists, yet SUBDIR/FAX1.DAT must not reach it. The slash is an ordinary
        // character, and SUBDIR/FAX1 already fills the eleven positions, so the name looked for is
        // one that the directory does not hold.
        harness.directory.write("SUBDIR/FAX1.DAT", "SUBDIR/FAX1.DAT");
        other.write("FAX1.DAT", "D:FAX1.DAT");
        // Drive 4 is D and drive 5 is E. The file on D has the same name as one on the current
        // drive but other contents, so opening the wrong one would show. E points to a directory
        // that is not there.
        harness.drives.map(4, other.string());
        harness.drives.map(5, (harness.directory.path() / "missing").string());
    }

    ViewerHarness harness;
    testing::TempDirectory other;
};

TEST_P(OpenForReadingTable, OpensTheNamedFileOrFails) {
    const OpenRow& row = GetParam();
    harness.console.setGraphicsMode();
    harness.console.clearScreen();
    std::string read;
    const auto end = harness.runUntilEnd([&] {
        harness.files.openForReading(1, row.name, testing::kTestSite);
        // The whole expected text is read, not just its first character, because FAX1.DAT could
        // not be told from another file by its F alone. In a failing row openForReading ends the
        // run before this line.
        read = harness.files.readChars(1, static_cast<int>(row.opens.size()), testing::kTestSite);
    });
    if (row.failure.empty()) {
        EXPECT_FALSE(end.has_value()) << row.name << ": " << (end ? end->report() : "");
        EXPECT_EQ(read, row.opens) << row.name;
    } else {
        ASSERT_TRUE(end.has_value()) << row.name;
        EXPECT_EQ(end->kind(), EndKind::Failure) << row.name;
        // The report stands on row 2 of the graphics screen.
        EXPECT_TRUE(isReportRow(harness.row(2), row.failure)) << row.name << ": " << harness.row(2);
        EXPECT_TRUE(harness.closesEveryFileAtTheEnd()) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenForReadingTable,
    ::testing::Values(
        opens("FAX1.DAT", "FAX1.DAT"), opens("fax1.dat", "FAX1.DAT"), opens("Fax1.Dat", "FAX1.DAT"),
        opens("ABCDEFGHIJK", "ABCDEFGH.IJK"), opens("ABCDEFGHIJKXYZ", "ABCDEFGH.IJK"),
        opens("ABCDEFGH.IJK", "ABCDEFGH.IJK"), opens("AB..C", "AB.C"), opens("AB.C", "AB.C"),
        opens("ABC", "ABC"), opens("ABC.", "ABC"), opens("C:FAX1.DAT", "FAX1.DAT"),
        opens("@:FAX1.DAT", "FAX1.DAT"), opens("c:x", "X"), opens("D:FAX1.DAT", "D:FAX1.DAT"),
        opens("d:fax1.dat", "D:FAX1.DAT"),
        // A blank before the "." and a fourth extension character change nothing.
        opens("FAX1 .DAT", "FAX1.DAT"), opens("FAX1.DATA", "FAX1.DAT"),
        // Not there: 53.
        fails("NOFILE.DAT", "File not found"), fails("FAX1", "File not found"),
        fails("FAX1.DA", "File not found"), fails(" FAX1.DAT", "File not found"),
        fails("A:FAX1.DAT", "File not found"), fails("B:FAX1.DAT", "File not found"),
        fails("Y:FAX1.DAT", "File not found"), fails("D:ABC", "File not found"),
        // A subdirectory, a blank name part, a directory path: 53.
        fails("SUBDIR", "File not found"), fails("SUB.DIR", "File not found"),
        fails("", "File not found"), fails("   .DAT", "File not found"),
        fails("A:", "File not found"), fails("C:", "File not found"),
        fails("SUBDIR/FAX1.DAT", "File not found"), fails("SUBDIR\\FAX1.DAT", "File not found"),
        // A drive whose directory is not there: 71.
        fails("E:FAX1.DAT", "Disk not Ready"),
        // Bad names: 52.
        fails("ABCDEFGHI.X", "Bad file number"), fails("ABC.DE.F", "Bad file number"),
        fails(".DAT", "Bad file number"), fails("../FAX1.DAT", "Bad file number"),
        fails("./FAX1.DAT", "Bad file number"), fails("XY:FILE", "Bad file number"),
        fails(":FILE", "Bad file number"), fails("1:FILE", "Bad file number"),
        fails("Z:FILE", "Bad file number"), fails("FAX\x01.DAT", "Bad file number"),
        // Devices.
        fails("SCRN:", "Bad file mode"), fails("scrn:x", "Bad file mode"),
        fails("LPT1:", "Device Unavailable"), fails("LPT2:", "Device Unavailable"),
        fails("lpt3:", "Device Unavailable"), fails("CAS1:", "Device Unavailable"),
        fails("COM1:", "Device Unavailable"), fails("COM2:", "Device Unavailable"),
        fails("COM1:" + std::string(64, 'b'), "Device Unavailable"),
        fails("COM1:" + std::string(65, 'b'), "Bad file name"),
        fails("COM2:" + std::string(100, 'b'), "Bad file name")));

// The keyboard has no known contents to compare, and the table test reads straight after opening,
// so this name has a test of its own that stops at isOpen.
TEST(OpenForReading, KybdOpens) {
    ViewerHarness harness;
    const auto end =
        harness.runUntilEnd([&] { harness.files.openForReading(1, "KYBD:", testing::kTestSite); });
    EXPECT_FALSE(end.has_value());
    EXPECT_TRUE(harness.files.isOpen(1));
}

// The file exists on the host, but its directory is not mapped to a drive. The path is treated as
// a plain name: with no dot among its first eleven characters, these fill the positions and the
// rest is ignored, so the lookup fails in the current directory.
TEST(OpenForReading, ANameHoldingAHostPathFindsNothing) {
    ViewerHarness harness;
    testing::TempDirectory elsewhere;
    elsewhere.write("SECRET.DAT", "s");
    const std::string path = (elsewhere.path() / "SECRET.DAT").string();
    const auto end =
        harness.runUntilEnd([&] { harness.files.openForReading(1, path, testing::kTestSite); });
    ASSERT_TRUE(end.has_value());
    // Searching backwards from position 0 can match just at the start, so this tests the beginning
    // of the report and leaves the address open.
    EXPECT_EQ(end->report().rfind("File not found at address ", 0), 0U) << end->report();
}

}  // namespace
}  // namespace vyne
