// Faults of the host's files: a file the user may not read, and reads that
// fail at the first byte or in the middle of a picture. vyne runs here
// through the fault launcher: unprivileged, with read() failing on the files
// that read_fault.h names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "e2e/fault_pictures.h"
#include "e2e/host_faults/read_fault.h"
#include "e2e/screen_rows.h"
#include "e2e/terminal_state.h"
#include "e2e/vyne_run.h"

namespace vyne::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDiskMediaError{"Disk Media Error"};
constexpr int kReportRow = 2;  // below the cursor at row 1 of a cleared screen

// The fault planned for name; a test failure, and none, where read_fault.h
// plans none.
const ReadFault* faultNamed(std::string_view name) {
    const auto* fault = std::find_if(kReadFaults.begin(), kReadFaults.end(),
                                     [&](const ReadFault& f) { return f.name == name; });
    if (fault == kReadFaults.end()) {
        ADD_FAILURE() << "read_fault.h plans no fault for " << name;
        return nullptr;
    }
    return fault;
}

// The helpers' fatal failures end the test, which goes no further than
// what they found (ASSERT_NO_FATAL_FAILURE around each call): a program
// that did not end leaves no screen for the checks after them.

TEST(HostFaults, AFileThatMayNotBeReadIsListedAndEndsWithDiskMediaError) {
    VyneRun vyne;
    const fs::path barred = vyne.directory.write("BARRED.FAX", litBlockPicture());
    fs::permissions(barred, fs::perms::none);
    ASSERT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    ASSERT_TRUE(listCurrentDirectory(vyne)) << vyne->row(25);
    EXPECT_EQ(entriesOf(vyne->row(1)),
              (std::vector<std::string>{"BARRED  .FAX", std::string{kPictureEntry}}))
        << vyne->row(1);
    vyne->type("BARRED.FAX\r");
    ASSERT_NO_FATAL_FAILURE(expectFailureEnd(*vyne, kDiskMediaError, kReportRow));
}

TEST(HostFaults, AReadFailingAtTheFirstRecordEndsAtTheOpening) {
    VyneRun vyne;
    const ReadFault* dead = faultNamed("DEAD.DAT");
    ASSERT_NE(dead, nullptr);
    ASSERT_EQ(dead->bytesBefore, 0U);
    vyne.directory.write("DEAD.DAT", litBlockPicture());
    ASSERT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    vyne->type("DEAD.DAT\r");
    ASSERT_NO_FATAL_FAILURE(expectFailureEnd(*vyne, kDiskMediaError, kReportRow));
    EXPECT_EQ(vyne->alternateScreenAtExit()[0], blanks(80)) << "no format prompt was shown";
}

// The fault strikes after the first screen and the start of the second:
// the whole records before it are drawn, and the report comes when the
// record it struck is needed.
TEST(HostFaults, AReadFailingInTheMiddleEndsWhenTheStruckRecordIsNeeded) {
    constexpr int kSecondScreenBands = 8;
    constexpr std::size_t kFileSize = 8192;
    const ReadFault* fault = faultNamed("FAULT.DAT");
    ASSERT_NE(fault, nullptr);
    const std::size_t faultAt = fault->bytesBefore;
    std::string picture = fullFirstScreen();
    // Going on after the pause finishes the band change that filled the
    // screen: its selector column at pixel column 0, then the band.
    picture += std::string(23, 'o');
    for (int band = 1; band < kSecondScreenBands; ++band) {
        picture += std::string{kNextBand} + std::string(23, 'o');
    }
    ASSERT_LT(picture.size(), faultAt);
    picture.resize(kFileSize, '0');  // blank columns, clipped past the edge

    VyneRun vyne;
    vyne.directory.write("FAULT.DAT", picture);
    ASSERT_TRUE(vyne.atFilePrompt()) << vyne->row(25);
    vyne->type("FAULT.DAT\r\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << vyne->row(25);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(vyne->text(row, 2, 2), "██") << "row " << row;
    }
    vyne->readFor(200ms);
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << "the fault waits for its record";

    vyne->type(" ");
    ASSERT_NO_FATAL_FAILURE(expectFailureEnd(*vyne, kDiskMediaError, kReportRow));
    const std::vector<std::string>& screen = vyne->alternateScreenAtExit();
    ASSERT_EQ(screen.size(), 25U);
    for (const int row : {1, 3, 4, 5, 6}) {
        EXPECT_EQ(cellsOf(screen[static_cast<std::size_t>(row - 1)], 2, 2), "██")
            << "second screen, row " << row;
    }
    for (int row = 7; row <= 25; ++row) {
        EXPECT_EQ(screen[static_cast<std::size_t>(row - 1)], blanks(80)) << "row " << row;
    }
}

}  // namespace
}  // namespace vyne::e2e
