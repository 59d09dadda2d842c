/*
 * Checks how numbered files are opened, read, tested for their end and closed, and how a program
 * ends by failure, normally or by break. The fixture owns a ViewerHarness that supplies the
 * directory, drives, keyboard, console and display; a test first writes a file or scripts keys,
 * then opens a file number and reads it. Work that may end the program runs inside runUntilEnd,
 * which hands the end back as an optional value, so kind, report, screen rows and open files are
 * checked afterwards. The cursor position set before the work matters, because a failure report is
 * expected on the row below it.
 */
#include "services/file_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "model/scan_codes.h"
#include "services/failure_code.h"
#include "services/program_end.h"
#include "services/runtime_failure.h"
#include "support/page_pixels.h"
#include "support/services_fixtures.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne {
namespace {

using testing::isReportRow;
using testing::PixelSet;
using testing::rowWith;
using testing::setPixels;
using testing::ViewerHarness;

constexpr char kNul = '\0';

// GoogleTest builds a new fixture object for each test, so open file numbers, scripted keys and
// the cursor do not carry over from one test to the next.
class FileServiceTest : public ::testing::Test {
protected:
    FileService& files() { return harness.files; }
    std::pair<int, int> cursor() const { return harness.cursor(); }
    // Opens a file of the given bytes as file number 1.
    void openBytes(const std::string& bytes) {
        // The file has to exist before it is opened. Number 1 stays open afterwards, so a test
        // that calls this twice without closeFile in between would end with "File already open".
        harness.directory.write("FAX.DAT", bytes);
        files().openForReading(1, "FAX.DAT", testing::kTestSite);
    }
    // Reads one character at a time, the way the decoder does, until the
    // end test turns true.
    std::string readUntilEnd() {
        // The end test comes before each read, so a file that is at its end from the start gives
        // an empty string. The loop stops only through isAtEnd, so it suits disk files and not
        // KYBD, where the end test is itself a failure.
        std::string read;
        while (!files().isAtEnd(1, testing::kTestSite)) {
            read += files().readChars(1, 1, testing::kTestSite);
        }
        return read;
    }
    // Runs work, which must end the program with a failure; returns the report.
    std::string failureOf(const std::function<void()>& work) {
        // The lambda may hold its own expectations; what comes back here is the end of the
        // program, or nothing if the work simply returned.
        const auto end = harness.runUntilEnd(work);
        if (!end) {
            // ADD_FAILURE is used because the fatal ASSERT macros need a function that returns
            // void. The empty string then also fails the caller's starts_with check.
            ADD_FAILURE() << "the program did not end";
            return {};
        }
        // An end of another kind is recorded as an error, but its report is still returned so that
        // the caller's message can show it.
        EXPECT_EQ(end->kind(), EndKind::Failure);
        return end->report();
    }

    ViewerHarness harness;
};

// ---- readChars, isAtEnd, closeFile ----

TEST_F(FileServiceTest, ThreeBytesAreFollowedBy125NulAndTheEndComesAfterTheLast) {
    // Without a code 26 the contents are filled up with NUL to 128 characters: 3 from the file and
    // 125 added. The end test must stay false through all of the filling.
    openBytes("abc");
    EXPECT_EQ(readUntilEnd(), "abc" + std::string(125, kNul));
}

TEST_F(FileServiceTest, AFileOfExactly128BytesEndsRightAfterTheLastByte) {
    // The boundary of the filling: 128 bytes are already complete, so neither NUL nor a further
    // block may follow.
    const std::string file = testing::filler(128);
    openBytes(file);
    EXPECT_EQ(readUntilEnd(), file);
}

TEST_F(FileServiceTest, NothingBehindACode26IsDelivered) {
    openBytes(
        "xy\x1a"
        "zzz");
    // The code 26 stops the loop and is not part of the text. Reads past it repeat code 26 instead
    // of moving on to the "zzz" stored behind it.
    EXPECT_EQ(readUntilEnd(), "xy");
    EXPECT_EQ(files().readChars(1, 3, testing::kTestSite), "\x1a\x1a\x1a");
}

TEST_F(FileServiceTest, OneCharacterBeforeCode26EndsRightAfterIt) {
    openBytes("o\x1a");
    // The end test looks at the next character without consuming it: "o" is still unread here, and
    // after it has been read the code 26 is next, which turns the test true.
    EXPECT_FALSE(files().isAtEnd(1, testing::kTestSite));
    EXPECT_EQ(files().readChars(1, 1, testing::kTestSite), "o");
    EXPECT_TRUE(files().isAtEnd(1, testing::kTestSite));
}

TEST_F(FileServiceTest, OneCharacterWithoutCode26ComesWith127Nul) {
    openBytes("o");
    EXPECT_EQ(readUntilEnd(), "o" + std::string(127, kNul));
}

TEST_F(FileServiceTest, AnEmptyFileOpensIsAtItsEndAndReadsCode26) {
    // The opening is inside runUntilEnd as well, so a failure on an empty file would show up as an
    // end. The end test is asked before and after the read, because reading at the end must not
    // change the answer.
    const auto end = harness.runUntilEnd([&] {
        openBytes("");
        EXPECT_TRUE(files().isAtEnd(1, testing::kTestSite));
        EXPECT_EQ(files().readChars(1, 1, testing::kTestSite), "\x1a");
        EXPECT_TRUE(files().isAtEnd(1, testing::kTestSite));
    });
    EXPECT_FALSE(end.has_value());
}

TEST_F(FileServiceTest, ReadingFourWhenTwoAreLeftGivesTwoCode26AndNoFailure) {
    openBytes("Kcab\x1a");
    // This read leaves "ab" in front of the code 26. Asking for four then gives those two
    // characters and fills the missing two with code 26.
    EXPECT_EQ(files().readChars(1, 2, testing::kTestSite), "Kc");
    const auto end = harness.runUntilEnd(
        [&] { EXPECT_EQ(files().readChars(1, 4, testing::kTestSite), "ab\x1a\x1a"); });
    EXPECT_FALSE(end.has_value());
    EXPECT_TRUE(files().isAtEnd(1, testing::kTestSite));
}

TEST_F(FileServiceTest, ReadCharsGivesExactlyTheCountAskedFor) {
    openBytes(testing::filler(300));
    // The counts add up to 305 for a file of 300 bytes. The last read starts at offset 105 and
    // runs five past the contents, and it must still return 200 characters.
    for (const int count : {0, 1, 4, 100, 200}) {
        EXPECT_EQ(files().readChars(1, count, testing::kTestSite).size(),
                  static_cast<std::size_t>(count));
    }
}

TEST_F(FileServiceTest, CarriageReturnLineFeedAndNulAreOrdinaryCharacters) {
    // The length 7 is passed explicitly because the literal contains a NUL, at which a plain C
    // string would stop. Six characters are read below, which leaves just the code 26.
    openBytes(std::string("a\r\nb\0c\x1a", 7));
    EXPECT_EQ(files().readChars(1, 6, testing::kTestSite), std::string("a\r\nb\0c", 6));
    EXPECT_TRUE(files().isAtEnd(1, testing::kTestSite));
}

TEST_F(FileServiceTest, AnEndedFileStaysOpenAndReadsCode26UntilItIsClosed) {
    openBytes("a\x1a");
    // This consumes the one real character. The loop then repeats test and read, to show that
    // reads at the end use nothing up and do not close the number.
    files().readChars(1, 1, testing::kTestSite);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(files().isAtEnd(1, testing::kTestSite));
        EXPECT_EQ(files().readChars(1, 2, testing::kTestSite), "\x1a\x1a");
    }
    EXPECT_TRUE(files().isOpen(1));
    files().closeFile(1);
    EXPECT_FALSE(files().isOpen(1));
}

TEST_F(FileServiceTest, ClosingAFileNumberThatIsNotOpenDoesNothing) {
    // The cursor is placed away from its starting position so that a report, which would go to row
    // 5 and move the cursor, could not pass unnoticed.
    harness.console.moveCursor(4, 4, testing::kTestSite);
    const auto end = harness.runUntilEnd([&] {
        files().closeFile(1);
        files().closeFile(7);
    });
    EXPECT_FALSE(end.has_value());
    EXPECT_EQ(cursor(), std::make_pair(4, 4));
    EXPECT_EQ(harness.row(5), rowWith(""));
}

TEST_F(FileServiceTest, ClosingFileOneTwiceDoesNothingTheSecondTime) {
    openBytes("abc");
    files().closeFile(1);
    const auto end = harness.runUntilEnd([&] { files().closeFile(1); });
    EXPECT_FALSE(end.has_value());
    EXPECT_FALSE(files().isOpen(1));
}

TEST_F(FileServiceTest, AClosedNumberIsFreeToOpenAgainFromTheStart) {
    openBytes("abc");
    EXPECT_EQ(files().readChars(1, 2, testing::kTestSite), "ab");
    files().closeFile(1);
    // Two characters were consumed before the closing. If the old position survived, this reading
    // would begin with "c" instead of "a".
    files().openForReading(1, "FAX.DAT", testing::kTestSite);
    EXPECT_EQ(files().readChars(1, 3, testing::kTestSite), "abc");
}

TEST_F(FileServiceTest, CloseAllFilesClosesEveryOpenFile) {
    harness.directory.write("A.DAT", "a");
    harness.directory.write("B.DAT", "b");
    files().openForReading(1, "A.DAT", testing::kTestSite);
    files().openForReading(2, "B.DAT", testing::kTestSite);
    // Reading through number 2 while number 1 is open shows that each number leads to its own
    // file.
    EXPECT_EQ(files().readChars(2, 1, testing::kTestSite), "b");
    files().closeAllFiles();
    EXPECT_FALSE(files().isOpen(1));
    EXPECT_FALSE(files().isOpen(2));
}

TEST_F(FileServiceTest, ReadingAFileNumberThatIsNotOpenFailsWithBadFileNumber) {
    // The check uses starts_with because the message is followed by " at address " and the
    // location code of the call site.
    EXPECT_TRUE(failureOf([&] {
                    files().readChars(1, 1, testing::kTestSite);
                }).starts_with("Bad file number"));
}

TEST_F(FileServiceTest, TheEndTestOfAFileNumberThatIsNotOpenFailsWithBadFileNumber) {
    EXPECT_TRUE(
        failureOf([&] { files().isAtEnd(1, testing::kTestSite); }).starts_with("Bad file number"));
}

TEST_F(FileServiceTest, ReadingAClosedFileFailsWithBadFileNumber) {
    openBytes("abc");
    files().closeFile(1);
    EXPECT_TRUE(failureOf([&] {
                    files().readChars(1, 1, testing::kTestSite);
                }).starts_with("Bad file number"));
}

TEST_F(FileServiceTest, OpeningANumberThatIsOpenFailsWithFileAlreadyOpen) {
    openBytes("abc");
    // The second opening asks for the very same file, but it is the number in use that is refused.
    // The first opening is still in force when the failure comes, hence the check on closing
    // below.
    const std::string report =
        failureOf([&] { files().openForReading(1, "FAX.DAT", testing::kTestSite); });
    EXPECT_TRUE(report.starts_with("File already open at address ")) << report;
    EXPECT_TRUE(harness.closesEveryFileAtTheEnd());
}

TEST_F(FileServiceTest, ABadNameIsReportedBeforeTheNumberIsFoundOpen) {
    // Both faults are present at once: number 1 is taken and the name has nothing before the dot.
    // The message shows which check runs first. A first part made of blanks, as in the failure
    // table, gives "File not found" instead.
    openBytes("abc");
    const std::string report =
        failureOf([&] { files().openForReading(1, ".DAT", testing::kTestSite); });
    EXPECT_TRUE(report.starts_with("Bad file number at address ")) << report;
}

// ---- The device KYBD ----

TEST_F(FileServiceTest, KybdWaitsForAKeyForEachCharacterAndEchoesNothing) {
    files().openForReading(1, "KYBD:", testing::kTestSite);
    harness.console.moveCursor(3, 3, testing::kTestSite);
    // The keys are scripted ahead, but each character still costs its own wait: one wait after the
    // first read, and three more for the read of three, which makes four.
    harness.keys.type("ab").press(textOf(kEscape)).type("\r");
    EXPECT_EQ(files().readChars(1, 1, testing::kTestSite), "a");
    EXPECT_EQ(harness.keys.waitCount(), 1);
    EXPECT_EQ(files().readChars(1, 3, testing::kTestSite), "b\x1b\r");
    EXPECT_EQ(harness.keys.waitCount(), 4);
    // All 25 rows are compared, since an echo at the cursor in row 3 is not the only place where
    // output could appear. The unmoved cursor rules out an echo of blanks.
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << row;
    }
    EXPECT_EQ(cursor(), std::make_pair(3, 3));
}

TEST_F(FileServiceTest, KybdGivesAnExtendedKeyAsCodeZeroThenTheScanCode) {
    files().openForReading(1, "kybd:", testing::kTestSite);
    // Two extended keys give four characters: 0, 4B, 0, 3B in hexadecimal. The first read takes
    // one character, so the second half of the first key has to be kept for the next read. The
    // device name is in lower case on purpose, as both spellings are accepted.
    harness.keys.press(Key::extended(scan::kLeft)).press(Key::extended(scan::kF1));
    EXPECT_EQ(files().readChars(1, 1, testing::kTestSite), std::string(1, kNul));
    EXPECT_EQ(files().readChars(1, 3, testing::kTestSite), (std::string{'\x4b', '\0', '\x3b'}));
}

TEST_F(FileServiceTest, KybdGivesCode3ForAPendingBreakAndGoesOn) {
    files().openForReading(1, "KYBD:", testing::kTestSite);
    // A break during a line input ends the program, but here it arrives as the character with code
    // 3, and the "x" typed after it is delivered by the same read.
    harness.keys.pressBreak().type("x");
    const auto end = harness.runUntilEnd(
        [&] { EXPECT_EQ(files().readChars(1, 2, testing::kTestSite), "\x03x"); });
    EXPECT_FALSE(end.has_value());
}

TEST_F(FileServiceTest, TheEndTestOnKybdFailsWithIllegalFunctionCall) {
    files().openForReading(1, "KYBD:", testing::kTestSite);
    harness.keys.type("k");
    // This read proves that the device is open and working, so the failure below comes from the
    // end test and not from the opening.
    EXPECT_EQ(files().readChars(1, 1, testing::kTestSite), "k");
    harness.console.moveCursor(5, 20, testing::kTestSite);
    const std::string report = failureOf([&] { files().isAtEnd(1, testing::kTestSite); });
    EXPECT_TRUE(report.starts_with("Illegal function call at address ")) << report;
    EXPECT_TRUE(isReportRow(harness.row(6), "Illegal function call"));
    EXPECT_TRUE(harness.closesEveryFileAtTheEnd());
}

// ---- The failure table of the file services, row by row ----

struct FailureRow {
    // Names the row in the output of a failed check, and PrintTo uses it as the printed form of
    // the parameter.
    const char* situation;
    // Runs inside runUntilEnd against the harness that the test body has prepared, and must end
    // the program. Steps that only lead up to the failure belong in here too.
    std::function<void(ViewerHarness&)> work;
    // The message alone, without the address part that follows it in the report.
    const char* message;
};

// GoogleTest finds this function through the namespace of FailureRow, so it has to stay beside the
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.situation; }

class FailureTable : public ::testing::TestWithParam<FailureRow> {};

// Each row gets a harness of its own with the same starting state, so the rows do not depend on
// their order. That state must keep matching the names used in the table: FAX1.DAT exists,
// PICTURES is a directory, and one drive is mapped.
TEST_P(FailureTable, EndsTheProgramWithTheReportOnTheRowBelowTheCursor) {
    const FailureRow& row = GetParam();
    ViewerHarness harness;
    harness.directory.write("FAX1.DAT", "o0");
    std::filesystem::create_directory(harness.directory.path() / "PICTURES");
    // Drive 1 is the one the table addresses as A:. It is mapped to a directory that is not
    // created, which makes it "not ready", while B: is left unmapped and so does not exist.
    harness.drives.map(1, (harness.directory.path() / "no-disk").string());
    // Graphics mode is set so that the mode check at the end can tell whether the failure switched
    // back to text. After the clearing the report is expected on row 2.
    harness.console.setGraphicsMode();
    harness.console.clearScreen();

    const auto end = harness.runUntilEnd([&] { row.work(harness); });

    // This has to be the fatal form, because the lines below dereference the optional.
    ASSERT_TRUE(end.has_value()) << row.situation;
    EXPECT_EQ(end->kind(), EndKind::Failure) << row.situation;
    EXPECT_EQ(end->exitStatus(), 1) << row.situation;
    EXPECT_TRUE(isReportRow(harness.row(2), row.message))
        << row.situation << ": " << harness.row(2);
    // The screen row is longer than the report, so only its leading part of the same length is
    // compared.
    EXPECT_EQ(end->report(), harness.row(2).substr(0, end->report().size())) << row.situation;
    EXPECT_EQ(harness.screen().mode, ScreenMode::Graphics) << row.situation;
    EXPECT_TRUE(harness.closesEveryFileAtTheEnd()) << row.situation;
}

// Inside this namespace an unqualified open means this helper. The POSIX function of the same name
// has to be written as ::open, as the /proc test does.
void open(ViewerHarness& h, const std::string& name) {
    h.files.openForReading(1, name, testing::kTestSite);
}

// The rows separate cases that look alike. A well-formed name that leads to no file gives "File
// not found", while a malformed name or prefix gives "Bad file number". COM1 with 65 characters of
// options gives "Bad file name", but with none it gives "Device Unavailable", so the length is
// judged before the device. Drive A: is mapped without a directory and gives "Disk not Ready",
// whereas the unmapped B: gives "File not found".
INSTANTIATE_TEST_SUITE_P(
    FileServices, FailureTable,
    ::testing::Values(
        FailureRow{"no such file", [](ViewerHarness& h) { open(h, "NOFILE.DAT"); },
                   "File not found"},
        FailureRow{"a subdirectory", [](ViewerHarness& h) { open(h, "PICTURES"); },
                   "File not found"},
        FailureRow{"a blank name part", [](ViewerHarness& h) { open(h, "   .DAT"); },
                   "File not found"},
        FailureRow{"a directory path", [](ViewerHarness& h) { open(h, "PICTURES/FAX1.DAT"); },
                   "File not found"},
        FailureRow{"a drive that does not exist", [](ViewerHarness& h) { open(h, "B:FAX1.DAT"); },
                   "File not found"},
        FailureRow{"a bad name", [](ViewerHarness& h) { open(h, "ABC.DE.F"); }, "Bad file number"},
        FailureRow{"a bad prefix", [](ViewerHarness& h) { open(h, "Z:FAX1.DAT"); },
                   "Bad file number"},
        FailureRow{"long COM1 options",
                   [](ViewerHarness& h) { open(h, "COM1:" + std::string(65, '9')); },
                   "Bad file name"},
        FailureRow{"long COM2 options",
                   [](ViewerHarness& h) { open(h, "COM2:" + std::string(70, '9')); },
                   "Bad file name"},
        FailureRow{"CAS1", [](ViewerHarness& h) { open(h, "CAS1:"); }, "Device Unavailable"},
        FailureRow{"COM1", [](ViewerHarness& h) { open(h, "COM1:"); }, "Device Unavailable"},
        FailureRow{"COM2", [](ViewerHarness& h) { open(h, "com2:9600,N,8,1"); },
                   "Device Unavailable"},
        FailureRow{"a printer port the machine lacks", [](ViewerHarness& h) { open(h, "LPT1:"); },
                   "Device Unavailable"},
        FailureRow{"LPT2", [](ViewerHarness& h) { open(h, "LPT2:"); }, "Device Unavailable"},
        FailureRow{"LPT3", [](ViewerHarness& h) { open(h, "LPT3:"); }, "Device Unavailable"},
        FailureRow{"SCRN", [](ViewerHarness& h) { open(h, "SCRN:"); }, "Bad file mode"},
        FailureRow{"the end test on KYBD",
                   [](ViewerHarness& h) {
                       open(h, "KYBD:");
                       h.keys.type("a");
                       // The scripted "a" is taken first, so the row covers an end test on a
                       // device that is open and has already delivered a character.
                       h.files.readChars(1, 1, testing::kTestSite);
                       h.files.isAtEnd(1, testing::kTestSite);
                   },
                   "Illegal function call"},
        FailureRow{"a drive that is not ready", [](ViewerHarness& h) { open(h, "A:FAX1.DAT"); },
                   "Disk not Ready"},
        FailureRow{"a file already open",
                   [](ViewerHarness& h) {
                       open(h, "FAX1.DAT");
                       // The first opening must succeed and the second must end the program; the
                       // test body cannot tell the two apart except by the message.
                       open(h, "FAX1.DAT");
                   },
                   "File already open"},
        FailureRow{"a read of a number not open",
                   [](ViewerHarness& h) { h.files.readChars(1, 1, testing::kTestSite); },
                   "Bad file number"}));

// A file that cannot be read for permission gives 72. The superuser may read
// any file, so as the superuser the opening runs in a child process that has
// given up its rights.
TEST_F(FileServiceTest, AFileThatCannotBeReadForPermissionGivesDiskMediaError) {
    harness.directory.write("LOCKED.DAT", "secret");
    // Removing all permissions stops an ordinary owner too, so the child needs to give up rights
    // only when the tests run as the superuser.
    std::filesystem::permissions(harness.directory.path() / "LOCKED.DAT",
                                 std::filesystem::perms::none);
    // The child without rights must still be able to search the directory.
    std::filesystem::permissions(
        harness.directory.path(),
        std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
    // After the fork the child has its own copy of memory, so neither its variables nor its
    // GoogleTest results reach the parent. The report travels through this pipe and the outcome
    // through the exit status.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        // The group is changed before the user, because a process that has given up the
        // superuser's identity may no longer change its group. Other users skip both calls. Status
        // 2 means that the rights could not be given up.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        // This text stays in place if the opening succeeds. The parent's pattern then does not
        // match, and the text appears in its error output.
        std::string report = "no failure";
        try {
            harness.files.openForReading(1, "LOCKED.DAT", testing::kTestSite);
        } catch (const ProgramEnd& end) {
            report = end.report();
        }
        // Status 0 is given only when the whole report was written, otherwise 3. Leaving through
        // _exit skips the destructors and exit handlers inherited from the parent, so the child
        // does not clean up or go on with the test run.
        const auto written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    // The read returns 0 once no write end of the pipe is open any more. That is why the parent
    // closed its own copy first; otherwise this loop would wait forever.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only after a regular exit, so that is checked first. Then 0
    // rules out the child's own troubles, 2 and 3.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // regex_match must cover the entire report, so extra text, lower-case digits or a missing
    // group would fail here.
    EXPECT_TRUE(
        std::regex_match(report, std::regex("Disk Media Error at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << report;
}

// A read that the host refuses with an input/output error: /proc/self/mem
// is an ordinary file whose first bytes (address 0) can never be read.
TEST_F(FileServiceTest, AReadThatFailsOnTheDiskGivesDiskMediaError) {
    // Whether the host behaves as needed is tried out first, and the test is skipped where it does
    // not.
    const int probe = ::open("/proc/self/mem", O_RDONLY);
    if (probe < 0) {
        GTEST_SKIP() << "no /proc/self/mem";
    }
    char byte = 0;
    // errno is meaningful only after a failed call, so the result is tested first, and both happen
    // before close can change errno. A refusal with another error does not count.
    const bool fails = ::pread(probe, &byte, 1, 0) < 0 && errno == EIO;
    ::close(probe);
    if (!fails) {
        GTEST_SKIP() << "/proc/self/mem reads at address 0";
    }
    // Drive 4 is addressed as D:, so "D:MEM" leads to the file mem in /proc/self, whose host name
    // is in lower case.
    harness.drives.map(4, "/proc/self");
    harness.console.moveCursor(10, 1, testing::kTestSite);
    // The probe showed that the host opens the file and refuses the read. The failure is
    // nevertheless expected from openForReading, before any readChars, so opening has to touch the
    // contents.
    const std::string report =
        failureOf([&] { files().openForReading(1, "D:MEM", testing::kTestSite); });
    EXPECT_TRUE(report.starts_with("Disk Media Error at address ")) << report;
    EXPECT_TRUE(isReportRow(harness.row(11), "Disk Media Error"));
}

TEST_F(FileServiceTest, AMappedDriveWhoseDirectoryIsGoneIsNotReady) {
    testing::TempDirectory drive;
    harness.drives.map(2, drive.string());
    drive.write("FAX1.DAT", "x");
    // The directory disappears after the mapping was made, so its state has to be looked at when
    // the file is opened. The drive still counts as existing, which is why the answer is not "File
    // not found".
    std::filesystem::remove_all(drive.path());
    const std::string report =
        failureOf([&] { files().openForReading(1, "B:FAX1.DAT", testing::kTestSite); });
    EXPECT_TRUE(report.starts_with("Disk not Ready at address ")) << report;
}

// ---- FailureCode ----

TEST(FailureCodeTable, EveryCodeHasItsMessage) {
    struct Row {
        int code;
        FailureCode failure;
        const char* message;
    };
    for (const Row& row : {Row{5, FailureCode::IllegalFunctionCall, "Illegal function call"},
                           Row{6, FailureCode::Overflow, "Overflow"},
                           Row{52, FailureCode::BadFileNumber, "Bad file number"},
                           Row{53, FailureCode::FileNotFound, "File not found"},
                           Row{54, FailureCode::BadFileMode, "Bad file mode"},
                           Row{55, FailureCode::FileAlreadyOpen, "File already open"},
                           Row{64, FailureCode::BadFileName, "Bad file name"},
                           Row{68, FailureCode::DeviceUnavailable, "Device Unavailable"},
                           Row{70, FailureCode::DiskWriteProtect, "Disk Write Protect"},
                           Row{71, FailureCode::DiskNotReady, "Disk not Ready"},
                           Row{72, FailureCode::DiskMediaError, "Disk Media Error"}}) {
        // The enumerators carry the numeric codes as their values. The two lines below ask for the
        // message by number and by enumerator, and both must agree.
        EXPECT_EQ(static_cast<int>(row.failure), row.code);
        EXPECT_EQ(messageFor(row.code), row.message) << row.code;
        EXPECT_EQ(messageFor(row.failure), row.message) << row.code;
    }
}

TEST(FailureCodeTable, ACodeWithoutAMessageIsAnUnprintableError) {
    // The numbers sit mostly right beside codes that have messages, such as 4 and 7 around 5 and
    // 6, or 63 and 65 around 64. The rest lie far outside the table, including a negative one.
    for (const int code : {0, 1, 4, 7, 51, 56, 63, 65, 69, 73, 255, 256, -1}) {
        EXPECT_EQ(messageFor(code), "Unprintable error") << code;
    }
}

// ---- failWith and the location code ----

TEST(LocationCodeText, IsFourAndFourUpperCaseHexadecimalDigits) {
    // Each group is filled with zeros to four digits, so 0x00A3 becomes 00A3. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((LocationCode{0x1F6A, 0x00A3}.text()), "1F6A:00A3");
    EXPECT_EQ((LocationCode{0xABCD, 0xEF01}.text()), "ABCD:EF01");
    EXPECT_EQ((LocationCode{0, 0}.text()), "0000:0000");
    EXPECT_EQ((LocationCode{0xFFFF, 0xFFFF}.text()), "FFFF:FFFF");
}

TEST(LocationCodeText, IsTheRunsFirstGroupAndTheCodeOfTheCallSite) {
    // The first group is the same for both sites and the second is the site's code. The
    // descriptive text of the call site does not appear.
    EXPECT_EQ(LocationCode::of(CallSite{0x0140, "a place"}).text(), "1F6A:0140");
    EXPECT_EQ(LocationCode::of(CallSite{0xBEEF, "another"}).text(), "1F6A:BEEF");
}

TEST(LocationCodeText, ReportsFromOneCallSiteAreTheSameAndFromTwoSitesDiffer) {
    const CallSite here{0x0101, "here"};
    const CallSite there{0x0102, "there"};
    // Each call builds a fresh harness, so equal reports from one site show that nothing from the
    // single run enters the address. The empty string stands for a program that did not end.
    const auto reportOf = [](const CallSite& site) {
        ViewerHarness h;
        const auto end = h.runUntilEnd([&] { h.files.openForReading(1, "NONE.DAT", site); });
        return end ? end->report() : std::string{};
    };
    EXPECT_EQ(reportOf(here), "File not found at address 1F6A:0101");
    EXPECT_EQ(reportOf(here), reportOf(here));
    EXPECT_EQ(reportOf(there), "File not found at address 1F6A:0102");
}

TEST_F(FileServiceTest, FailWithWritesTheReportOnTheRowBelowAndTwoLineBreaks) {
    harness.console.setGraphicsMode();
    // The point lies on the top edge, away from the text rows in use, so it can show that the
    // report leaves the picture alone.
    harness.console.plotPoint(100, 0, testing::kTestSite);
    harness.console.moveCursor(5, 30, testing::kTestSite);
    harness.console.printText("typed");
    openBytes("abc");
    const LocationCode location{0x1F6A, 0x0042};

    const auto end = harness.runUntilEnd(
        [&] { failWith(harness.console, FailureCode::FileNotFound, location); });

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Failure);
    EXPECT_EQ(end->report(), "File not found at address 1F6A:0042");
    EXPECT_EQ(harness.row(5), rowWith("typed", 30));
    EXPECT_EQ(harness.row(6), rowWith("File not found at address 1F6A:0042"));
    EXPECT_EQ(harness.row(7), rowWith(""));
    // The text "typed" stays on row 5, the report starts at column 1 of row 6, the first line
    // break leads to row 7 and the second to row 8.
    EXPECT_EQ(cursor(), std::make_pair(8, 1));
    EXPECT_EQ(harness.screen().mode, ScreenMode::Graphics);
    EXPECT_TRUE(harness.screen().page.pixel(100, 0));
    EXPECT_TRUE(harness.closesEveryFileAtTheEnd());
    // The report was shown before the end.
    EXPECT_EQ(harness.display.lastPresented().rowText(6), harness.row(6));
}

TEST_F(FileServiceTest, AReportFromRowTwentyFourScrollsWithItsLineBreaks) {
    // Moving below row 24 scrolls, so the report is written on row 24 itself. Its two line breaks
    // scroll twice more, which lifts it to row 22 and leaves the cursor on row 24.
    harness.console.moveCursor(24, 10, testing::kTestSite);
    const auto end = harness.runUntilEnd([&] {
        failWith(harness.console, FailureCode::DiskNotReady, LocationCode{0xAB, 0xCD});
    });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(harness.row(22), rowWith("Disk not Ready at address 00AB:00CD"));
    EXPECT_EQ(harness.row(23), rowWith(""));
    EXPECT_EQ(harness.row(24), rowWith(""));
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(FileServiceTest, AReportForACodeWithoutAMessageSaysUnprintableError) {
    const auto end = harness.runUntilEnd([&] {
        // The number 99 has no message of its own. The fallback text takes its place, and the
        // address still follows.
        failWith(harness.console, static_cast<FailureCode>(99), LocationCode{0x1F6A, 1});
    });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->report(), "Unprintable error at address 1F6A:0001");
}

TEST_F(FileServiceTest, TheFileServiceReportsWithTheLocationCodeOfTheCallSite) {
    const CallSite site{0x0A5C, "a test"};
    // The member function takes a call site and turns it into the location code itself, while the
    // free failWith expects the finished code.
    const auto end = harness.runUntilEnd([&] { files().failWith(FailureCode::Overflow, site); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->report(), "Overflow at address 1F6A:0A5C");
}

// ---- The ends of the program ----

TEST_F(FileServiceTest, EndProgramInGraphicsModeClosesFilesAndRestoresTheTextMode) {
    openBytes("abc");
    harness.console.setGraphicsMode();
    harness.console.plotPoint(1, 1, testing::kTestSite);
    harness.console.moveCursor(10, 10, testing::kTestSite);
    harness.console.printText("left over");

    const auto end = harness.runUntilEnd([&] { files().endProgram(); });

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Normal);
    EXPECT_EQ(end->exitStatus(), 0);
    EXPECT_EQ(end->report(), "");
    EXPECT_FALSE(files().isOpen(1));
    // A normal end in graphics mode returns to text and leaves an empty screen, unlike a failure
    // or a break, which keep mode and picture.
    EXPECT_EQ(harness.screen().mode, ScreenMode::Text);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.row(row), rowWith("")) << row;
    }
    EXPECT_EQ(setPixels(harness.screen().page), PixelSet{});
}

TEST_F(FileServiceTest, EndProgramInTextModeOnlyEndsTheLine) {
    openBytes("abc");
    harness.console.moveCursor(10, 10, testing::kTestSite);
    harness.console.printText("kept");

    const auto end = harness.runUntilEnd([&] { files().endProgram(); });

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Normal);
    EXPECT_EQ(harness.row(10), rowWith("kept", 10));
    // The cursor stood behind "kept" on row 10, and one line break takes it to row 11. Nothing is
    // cleared when the mode is already text.
    EXPECT_EQ(cursor(), std::make_pair(11, 1));
    EXPECT_FALSE(files().isOpen(1));
}

TEST_F(FileServiceTest, TheBreakRoutineLeavesTheScreenAndPrintsNoLocationAndItsFilesCloseAtTheEnd) {
    openBytes("abc");
    harness.console.setGraphicsMode();
    harness.console.plotPoint(300, 50, testing::kTestSite);
    // The Ctrl-C arrives while the console is reading a number, so this end does not come from a
    // file service call, yet number 1 is still open at that moment.
    harness.keys.type("1").press(textOf(kCtrlC));

    const auto end = harness.runUntilEnd([&] { harness.console.readNumber("Format? "); });

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), EndKind::Break);
    EXPECT_EQ(end->exitStatus(), 130);
    EXPECT_EQ(end->report(), "*Break*");
    EXPECT_EQ(harness.row(1), rowWith("Format? 1"));
    EXPECT_EQ(harness.row(2), rowWith("*Break*"));
    EXPECT_EQ(harness.row(3), rowWith(""));
    EXPECT_EQ(cursor(), std::make_pair(3, 1));
    EXPECT_EQ(harness.screen().mode, ScreenMode::Graphics);
    EXPECT_TRUE(harness.screen().page.pixel(300, 50));
    EXPECT_TRUE(harness.closesEveryFileAtTheEnd());
}

TEST(ProgramEndStatus, IsZeroForANormalEndOneForAFailureAnd130ForABreak) {
    // The status follows from the kind of end alone; the report text plays no part in it.
    EXPECT_EQ(ProgramEnd(EndKind::Normal, {}).exitStatus(), 0);
    EXPECT_EQ(ProgramEnd(EndKind::Failure, "x").exitStatus(), 1);
    EXPECT_EQ(ProgramEnd(EndKind::Break, "*Break*").exitStatus(), 130);
}

}  // namespace
}  // namespace vyne
