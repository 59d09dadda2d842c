// What files and names can throw at the viewer: a file gone between the
// listing and the opening, entries that are no ordinary files, a file of
// several gigabytes, host names that are no DOS names. Each ends as it must
// and leaves the terminal as it was.
#include <gtest/gtest.h>
#include <sys/un.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "e2e/child_process.h"
#include "e2e/fault_pictures.h"
#include "e2e/screen_rows.h"
#include "e2e/terminal_state.h"
#include "e2e/vyne_run.h"
#include "support/listing_directory.h"

namespace vyne::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileNotFound{"File not found"};
constexpr int kReportRow = 2;  // below the format prompt's row on the cleared screen

TEST(FileFaults, AFileRemovedBetweenTheListingAndTheOpeningIsNotFound) {
    VyneRun vyne;
    vyne.directory.write("LATE.FAX", litBlockPicture());
    ASSERT_TRUE(vyne.atFilePrompt());
    ASSERT_TRUE(listCurrentDirectory(vyne));
    EXPECT_EQ(entriesOf(vyne->row(1)),
              (std::vector<std::string>{"LATE    .FAX", std::string{kPictureEntry}}));
    fs::remove(vyne.directory.path() / "LATE.FAX");
    vyne->type("LATE.FAX\r");
    expectFailureEnd(*vyne, kFileNotFound, kReportRow);
}

// Directory entries that are no ordinary files, each under a valid 8.3 name,
// so that nothing but their kind keeps them out of the listing.
struct SpecialEntry {
    std::string name;
    std::function<void(const fs::path&)> make;
};

// The socket's node stays in the directory once its descriptor is closed.
void makeSocket(const fs::path& path) {
    ASSERT_LT(path.string().size(), sizeof(sockaddr_un::sun_path));
    { const testing::BoundSocket socket(path); }
    ASSERT_TRUE(fs::is_socket(path)) << path;
}

void makeFifo(const fs::path& path) {
    testing::makeFifo(path);
    ASSERT_TRUE(fs::is_fifo(path)) << path;
}

const std::vector<SpecialEntry>& specialEntries() {
    static const std::vector<SpecialEntry> entries{
        // A FIFO with no writer: opening it for reading would wait for ever.
        {"PIPE.DAT", makeFifo},
        {"SUB.DAT", [](const fs::path& p) { fs::create_directory(p); }},
        {"SOCK.DAT", makeSocket},
        {"GONE.DAT", [](const fs::path& p) { fs::create_symlink("NOWHERE.DAT", p); }},
        {"LOOP.DAT", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
        {"PIPELINK.DAT",
         [](const fs::path& p) {
             makeFifo(p.parent_path() / "pipe");
             fs::create_symlink("pipe", p);
         }},
        // An endless stream, were it ever read.
        {"ZERO.DAT", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"HERE.DAT", [](const fs::path& p) { fs::create_symlink(".", p); }},
    };
    return entries;
}

TEST(FileFaults, OnlyTheOrdinaryFileOfADirectoryIsListed) {
    VyneRun vyne;
    for (const SpecialEntry& entry : specialEntries()) {
        entry.make(vyne.directory.path() / entry.name);
    }
    ASSERT_TRUE(vyne.atFilePrompt());
    ASSERT_TRUE(listCurrentDirectory(vyne));
    EXPECT_EQ(vyne->row(1), paddedRow(kPictureEntry));
    EXPECT_EQ(vyne->row(2), blanks(80));
    vyne->type(kCtrlC);
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), kExitBreak));
    expectTerminalAsBefore(*vyne);
}

class SpecialEntryNamed : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SpecialEntryNamed, IsNeverOpenedAndNotFound) {
    const SpecialEntry& entry = specialEntries()[GetParam()];
    VyneRun vyne;
    entry.make(vyne.directory.path() / entry.name);
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type(entry.name + "\r");
    expectFailureEnd(*vyne, kFileNotFound, kReportRow);
}

INSTANTIATE_TEST_SUITE_P(Entries, SpecialEntryNamed,
                         ::testing::Range(std::size_t{0}, specialEntries().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = specialEntries()[info.param].name;
                             return name.substr(0, name.find('.'));
                         });

TEST(FileFaults, AFileOfFourGigabytesStreamsAndEscLeavesItAtOnce) {
    constexpr std::uint64_t kFourGigabytes = std::uint64_t{4} << 30;
    constexpr std::uint64_t kMemoryCeiling = std::uint64_t{64} << 20;
    VyneRun vyne;
    const fs::path big = vyne.directory.write("BIG.FAX", fullFirstScreen());
    fs::resize_file(big, kFourGigabytes);  // a hole of NUL bytes behind the bands
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("BIG.FAX\r\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << vyne->row(25);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(vyne->text(row, 2, 2), "██") << "row " << row;
    }
    vyne->type(kEscape);
    ASSERT_TRUE(vyne->waitForText(25, 1, "End [BIG.FAX] Do you want to see another file (Y/N)? "))
        << vyne->row(25);
    const std::optional<pid_t> child = onlyChild();
    ASSERT_TRUE(child);
    const std::optional<std::uint64_t> read = bytesReadBy(*child);
    ASSERT_TRUE(read);
    EXPECT_LT(*read, kMemoryCeiling) << "the rest of the file is left unread";
    vyne->type("n\r");
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    EXPECT_LT(peakResidentBytesOfWaitedChildren(), kMemoryCeiling);
    expectTerminalAsBefore(*vyne);
}

// Host names that are no DOS names, with the aliases they are listed and
// opened under, and the cell column that each one's picture lights.
struct HostName {
    std::string hostName;
    std::string entry;
    int litColumn;
};

const std::vector<HostName>& hostNames() {
    constexpr std::size_t kLongestName = 255;
    static const std::vector<HostName> names{
        {[] {
             std::string name = "longpicture";
             return name + std::string(kLongestName - name.size() - 4, 'x') + ".fax";
         }(),
         "LONGPI~1.FAX", 2},
        // Bell, shift-out and the reset sequence (ESC c), all harmless once
        // shown as an alias.
        {"ctl\x01\x07\x0e\x1b\x63.fax", "CTLC~1  .FAX", 4},
        {"bad\xff\xfe\xc3.fax", "BAD~1   .FAX", 6},
        {"new\nline.fax", "NEWLIN~1.FAX", 8},
    };
    return names;
}

std::string aliasTyped(const HostName& name) {
    std::string typed = name.entry;
    typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
    return typed;
}

TEST(NameFaults, HostNamesThatAreNoDosNamesAreListedLegiblyUnderTheirAliases) {
    VyneRun vyne;
    std::vector<std::string> expected{std::string{kPictureEntry}};
    for (const HostName& name : hostNames()) {
        vyne.directory.write(name.hostName, litColumnPicture(name.litColumn));
        expected.push_back(name.entry);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(hostNames()[0].hostName.size(), 255U);
    ASSERT_TRUE(vyne.atFilePrompt());
    ASSERT_TRUE(listCurrentDirectory(vyne));
    EXPECT_EQ(entriesOf(vyne->row(1)), expected) << vyne->row(1);
    EXPECT_EQ(vyne->row(2), blanks(80));
    for (const std::string_view raw : {"\x01", "\x0e", "\xff", "\xfe", "\x1b\x63"}) {
        EXPECT_EQ(vyne->output().find(raw), std::string::npos)
            << ::testing::PrintToString(std::string{raw}) << " reached the terminal";
    }
    vyne->type(kCtrlC);
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), kExitBreak));
    expectTerminalAsBefore(*vyne);
}

TEST(NameFaults, EachFileOpensThroughItsAlias) {
    VyneRun vyne;
    for (const HostName& name : hostNames()) {
        vyne.directory.write(name.hostName, litColumnPicture(name.litColumn));
    }
    ASSERT_TRUE(vyne.atFilePrompt());
    for (const HostName& name : hostNames()) {
        const std::string alias = aliasTyped(name);
        vyne->type(alias + "\r\r");
        ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << alias << ": " << vyne->row(25);
        for (int column = 2; column <= 9; ++column) {
            const std::string expected = column == name.litColumn ? "█" : " ";
            for (int row = 1; row <= 6; ++row) {
                EXPECT_EQ(vyne->text(row, column, 1), expected)
                    << alias << ", row " << row << ", column " << column;
            }
        }
        vyne->type(" ");
        ASSERT_TRUE(vyne->waitForText(25, 1, "End [" + alias + "]")) << vyne->row(25);
        vyne->type("y\r");
        ASSERT_TRUE(vyne.atFilePrompt());
    }
    vyne->type(kCtrlC);
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), kExitBreak));
    expectTerminalAsBefore(*vyne);
}

}  // namespace
}  // namespace vyne::e2e
