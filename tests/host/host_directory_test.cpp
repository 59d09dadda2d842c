/*
 * Checks which entries of a real directory count as files, which short names they are listed
 * under, and that typing such a name opens the right file. The tests fill temporary directories,
 * then either read entries() directly or open a file through a ViewerHarness and look at the
 * characters read or the report on its screen. Because each alias file holds its own name as
 * content, what is read back proves which file was opened. The last tests cover directories that
 * cannot be opened and how an error number from a failed open is classified.
 */
#include "host/host_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "services/disk_fault.h"
#include "support/listing_directory.h"
#include "support/services_fixtures.h"
#include "support/temp_directory.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace vyne::host {
namespace {

namespace fs = std::filesystem;
using testing::keepOnly;
using testing::namesInReadOrder;
using testing::TempDirectory;
using testing::ViewerHarness;

std::vector<std::string> hostNamesOf(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries) {
        names.push_back(entry.hostName);
    }
    return names;
}

// Keyed by host name, so comparisons made with this map ignore the order in which the directory
// was read. Tests that care about order use hostNamesOf instead.
std::map<std::string, std::string> listedAs(const std::vector<DirectoryEntry>& entries) {
    std::map<std::string, std::string> listed;
    for (const DirectoryEntry& entry : entries) {
        listed[entry.hostName] = listingEntry(entry.shortName);
    }
    return listed;
}

// ---- which entries are ordinary files ----

// A directory holding one of every kind of entry; only REAL.DAT and the two
// links to regular files are ordinary files.
class MixedDirectory : public ::testing::Test {
protected:
    MixedDirectory() {
        const fs::path& dir = harness.directory.path();
        harness.directory.write("REAL.DAT", "real");
        elsewhere.write("THERE", "outside");
        // The target is relative, so it is resolved from the directory holding the link, not from
        // the working directory of the test.
        fs::create_symlink("REAL.DAT", dir / "LINK.DAT");
        fs::create_symlink(elsewhere.path() / "THERE", dir / "OUTSIDE.DAT");
        fs::create_directory(dir / "SUBDIR");
        // Has a valid 8.3 name, so only its kind, not its name, can keep it out of the listing.
        fs::create_directory(dir / "DIR.DAT");
        fs::create_directory_symlink(dir / "SUBDIR", dir / "LINKDIR");
        // The target does not exist, so this link dangles; the next one points at itself and can
        // never be resolved.
        fs::create_symlink("NOTHING", dir / "GONE.DAT");
        fs::create_symlink("LOOP.DAT", dir / "LOOP.DAT");
        fs::create_symlink("/dev/null", dir / "NULL.DAT");
        testing::makeFifo(dir / "PIPE.DAT");
        harness.directory.write(".HIDDEN.DAT", "hidden");
        harness.directory.write(".hidden", "hidden");
        // Without its dot this would be the plain name A, which the opening cases type and expect
        // not to be found.
        harness.directory.write(".A", "hidden");
    }

    ViewerHarness harness;
    TempDirectory elsewhere;
    // Initialised from harness, so it must stay declared after it: members are built in
    // declaration order. The socket is therefore already in place when the constructor body adds
    // the other entries.
    testing::BoundSocket socket{harness.directory.path() / "SOCK.DAT"};
};

TEST_F(MixedDirectory, EntriesAreTheOrdinaryFilesInDirectoryOrder) {
    const HostDirectory directory(harness.directory.string());
    const std::vector<DirectoryEntry> entries = directory.entries();

    // The expected order is whatever order the file system returns, filtered to the three ordinary
    // files, since that order is not fixed from one file system to another.
    EXPECT_EQ(hostNamesOf(entries), keepOnly(namesInReadOrder(harness.directory.path()),
                                             {"REAL.DAT", "LINK.DAT", "OUTSIDE.DAT"}));
    const std::map<std::string, std::string> expectedListing{
        {"REAL.DAT", "REAL    .DAT"},
        {"LINK.DAT", "LINK    .DAT"},
        {"OUTSIDE.DAT", "OUTSIDE .DAT"},
    };
    EXPECT_EQ(listedAs(entries), expectedListing);
    for (const DirectoryEntry& entry : entries) {
        // Names that already are 8.3 names must be kept as they are: parsing the host name gives
        // the same short name the entry carries, with no ~ alias.
        ShortName own;
        ASSERT_TRUE(parseShortName(entry.hostName, own));
        EXPECT_EQ(entry.shortName, own) << entry.hostName;
    }
}

struct OpenCase {
    std::string typed;
    std::string content;  // empty: "File not found"
};

class MixedDirectoryOpening : public MixedDirectory,
                              public ::testing::WithParamInterface<OpenCase> {};

// Types one name in the mixed directory and expects either the file's content or a run that ends
// with the report. Matching ignores case: link.dat reaches LINK.DAT and, through the link, the
// content "real".
TEST_P(MixedDirectoryOpening, OpensOrdinaryFilesOnly) {
    const OpenCase& c = GetParam();
    std::string read;
    // The result is empty when the body runs to its end and holds the ending when the body is
    // stopped. In the failing cases the open must stop it; with empty content the read asks for 0
    // characters.
    const auto end = harness.runUntilEnd([&] {
        harness.files.openForReading(1, c.typed, testing::kTestSite);
        read = harness.files.readChars(1, static_cast<int>(c.content.size()), testing::kTestSite);
    });
    if (c.content.empty()) {
        ASSERT_TRUE(end.has_value()) << c.typed;
        EXPECT_TRUE(testing::isReportRow(harness.row(2), "File not found"))
            << c.typed << ": " << harness.row(2);
    } else {
        // The ending may be absent, so its report is only taken for the message when there is one.
        EXPECT_FALSE(end.has_value()) << c.typed << ": " << (end ? end->report() : "");
        EXPECT_EQ(read, c.content) << c.typed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MixedDirectoryOpening,
    ::testing::Values(OpenCase{"REAL.DAT", "real"}, OpenCase{"link.dat", "real"},
                      OpenCase{"OUTSIDE.DAT", "outside"}, OpenCase{"SUBDIR", ""},
                      OpenCase{"DIR.DAT", ""}, OpenCase{"LINKDIR", ""}, OpenCase{"GONE.DAT", ""},
                      OpenCase{"LOOP.DAT", ""}, OpenCase{"NULL.DAT", ""}, OpenCase{"PIPE.DAT", ""},
                      OpenCase{"SOCK.DAT", ""}, OpenCase{"A", ""}));

// ---- aliases on a real directory ----

// Host names with the entries they are listed as.
const std::map<std::string, std::string> kAliasFixture = {
    {"FAX1.DAT", "FAX1    .DAT"},
    {"notes.txt", "notes   .txt"},
    {"README", "README      "},
    // ~1 belongs to the file of that name; "long file name.txt" sorts first.
    {"LONGFI~1.TXT", "LONGFI~1.TXT"},
    {"long file name.txt", "LONGFI~2.TXT"},
    {"longfilename.txt", "LONGFI~3.TXT"},
    {"longfilename.text", "LONGFI~1.TEX"},
    {"a.b.c.d", "ABC~1   .D  "},
    {"two  blanks", "TWOBLA~1    "},
    {"caf\xc3\xa9.dat", "CAF~1   .DAT"},
    {"fax1.DAT", "FAX1~1  .DAT"},  // FAX1.DAT sorts first and keeps the name
    {"picture.jpeg", "PICTUR~1.JPE"},
};

// Writes each fixture name as a file whose content is that same name. The names come out of the
// map sorted, so reversed creates the files in the opposite order. The fixture needs a file system
// that tells case apart: otherwise FAX1.DAT and fax1.DAT would be one file.
void fill(const TempDirectory& directory, bool reversed) {
    std::vector<std::string> names;
    for (const auto& [name, listed] : kAliasFixture) {
        names.push_back(name);
    }
    if (reversed) {
        std::reverse(names.begin(), names.end());
    }
    for (const std::string& name : names) {
        directory.write(name, name);
    }
}

TEST(HostDirectoryAliases, EveryNameIsListedAsAValidUniqueShortName) {
    TempDirectory dir;
    fill(dir, false);

    const std::vector<DirectoryEntry> entries = HostDirectory(dir.string()).entries();

    EXPECT_EQ(listedAs(entries), kAliasFixture);
    EXPECT_EQ(hostNamesOf(entries), namesInReadOrder(dir.path()));
    // Uniqueness is checked on upper-cased listings, because typed names match without regard to
    // case. Two entries that differ only in case would be impossible to tell apart when opened,
    // even though the listing shows them differently.
    std::set<std::string> keys;
    for (const DirectoryEntry& entry : entries) {
        std::string key = listingEntry(entry.shortName);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_TRUE(keys.insert(key).second) << entry.hostName;
    }
}

TEST(HostDirectoryAliases, AreTheSameOnEveryReadAndWhateverOrderTheFilesWereMadeIn) {
    TempDirectory first;
    TempDirectory second;
    fill(first, false);
    fill(second, true);

    const HostDirectory once(first.string());
    const auto firstRead = listedAs(once.entries());
    // The same object is read again here, while the next line builds a new one on the same path,
    // so neither state kept between reads nor a fresh start may change the aliases.
    const auto secondRead = listedAs(once.entries());
    const auto anotherRun = listedAs(HostDirectory(first.string()).entries());
    const auto otherOrder = listedAs(HostDirectory(second.string()).entries());

    EXPECT_EQ(secondRead, firstRead);
    EXPECT_EQ(anotherRun, firstRead);
    EXPECT_EQ(otherOrder, firstRead);
}

struct AliasOpenCase {
    std::string typed;
    std::string hostName;  // whose content is read; empty: "File not found"
};

class OpeningByListedName : public ::testing::TestWithParam<AliasOpenCase> {};

// Fills a directory, types a name as the listing shows it and reads as many characters as the
// expected host name has. For LONGFI~3.TXT that is 16 characters, which must spell
// "longfilename.txt".
TEST_P(OpeningByListedName, OpensTheFileTheListingShows) {
    const AliasOpenCase& c = GetParam();
    ViewerHarness harness;
    fill(harness.directory, false);
    std::string read;
    const auto end = harness.runUntilEnd([&] {
        harness.files.openForReading(1, c.typed, testing::kTestSite);
        read = harness.files.readChars(1, static_cast<int>(c.hostName.size()), testing::kTestSite);
    });
    if (c.hostName.empty()) {
        ASSERT_TRUE(end.has_value()) << c.typed;
        EXPECT_TRUE(testing::isReportRow(harness.row(2), "File not found"))
            << c.typed << ": " << harness.row(2);
    } else {
        EXPECT_FALSE(end.has_value()) << c.typed << ": " << (end ? end->report() : "");
        EXPECT_EQ(read, c.hostName) << c.typed;
    }
}

// LONGFI~4.TXT is one past the last .TXT alias handed out, and ABC.D lacks the ~1 its file is
// listed with, so neither finds anything.
INSTANTIATE_TEST_SUITE_P(
    Names, OpeningByListedName,
    ::testing::Values(AliasOpenCase{"LONGFI~3.TXT", "longfilename.txt"},
                      AliasOpenCase{"longfi~3.txt", "longfilename.txt"},
                      AliasOpenCase{"LONGFI~2.TXT", "long file name.txt"},
                      AliasOpenCase{"LONGFI~1.TXT", "LONGFI~1.TXT"},
                      AliasOpenCase{"Longfi~1.Tex", "longfilename.text"},
                      AliasOpenCase{"ABC~1.D", "a.b.c.d"}, AliasOpenCase{"twobla~1", "two  blanks"},
                      AliasOpenCase{"CAF~1.DAT", "caf\xc3\xa9.dat"},
                      AliasOpenCase{"PICTUR~1.JPE", "picture.jpeg"},
                      AliasOpenCase{"fax1.dat", "FAX1.DAT"},
                      AliasOpenCase{"FAX1~1.DAT", "fax1.DAT"},
                      AliasOpenCase{"NOTES.TXT", "notes.txt"}, AliasOpenCase{"readme", "README"},
                      // Host names that are no 8.3 names are reached through their alias only.
                      AliasOpenCase{"longfilename.txt", ""}, AliasOpenCase{"picture.jpeg", ""},
                      AliasOpenCase{"LONGFI~4.TXT", ""}, AliasOpenCase{"ABC.D", ""}));

// ---- directories that cannot be read ----

struct NotReadyCase {
    // Also used as the suffix of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // Makes, inside dir, the path that is opened as the directory.
    std::string (*make)(const TempDirectory& dir);
    // Whether the case relies on permissions stopping reading, which they
    // do not for root.
    bool needsPermissions = false;
};

class UnopenableDirectory : public ::testing::TestWithParam<NotReadyCase> {};

TEST_P(UnopenableDirectory, IsNotReady) {
    const NotReadyCase& c = GetParam();
    // Root can read a directory whatever its mode, so the Unreadable case would open it and fail
    // for no fault of the class under test.
    if (c.needsPermissions && !testing::permissionsStopReading()) {
        GTEST_SKIP() << "running as root, where taking away permissions does not stop reading";
    }
    TempDirectory dir;
    const std::string path = c.make(dir);
    try {
        // Construction alone must throw, without any read of entries. The braces matter:
        // HostDirectory(path); would declare a new variable called path instead of building a
        // temporary.
        HostDirectory{path};
        FAIL() << "opened " << path;
    } catch (const DiskFaultError& error) {
        EXPECT_EQ(error.fault(), DiskFault::NotReady);
    }
}

const NotReadyCase kNotReadyCases[] = {
    {"Missing", [](const TempDirectory& dir) { return (dir.path() / "missing").string(); }},
    {"PlainFile",
     [](const TempDirectory& dir) {
         dir.write("PLAIN", "x");
         return (dir.path() / "PLAIN").string();
     }},
    {"Unreadable",
     [](const TempDirectory& dir) {
         dir.write("FAX1.DAT", "x");
         // Must come after the write: once the mode is cleared, an ordinary user can no longer
         // create files in the directory.
         fs::permissions(dir.path(), fs::perms::none);
         return dir.string();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(HostDirectory, UnopenableDirectory, ::testing::ValuesIn(kNotReadyCases),
                         [](const ::testing::TestParamInfo<NotReadyCase>& info) {
                             return std::string(info.param.name);
                         });

// A name that has gone is not found; any other failure to open a file that
// is there is a fault of the disk, not a missing file.
TEST(HostFileOpening, OnlyAGoneNameIsNotFound) {
    // The error numbers are passed straight in, so conditions that are hard to bring about, such
    // as a full descriptor table (EMFILE, ENFILE) or an I/O error, can be tested without causing
    // them. ENOTDIR counts as gone because part of the path is no longer a directory.
    const std::vector<std::pair<int, HostFile::OpenResult>> cases{
        {ENOENT, HostFile::OpenResult::NotFound},   {ENOTDIR, HostFile::OpenResult::NotFound},
        {EACCES, HostFile::OpenResult::Unreadable}, {EPERM, HostFile::OpenResult::Unreadable},
        {EIO, HostFile::OpenResult::Unreadable},    {EMFILE, HostFile::OpenResult::Unreadable},
        {ENFILE, HostFile::OpenResult::Unreadable}, {ENOMEM, HostFile::OpenResult::Unreadable},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(HostFile::failedOpen(error), expected) << std::strerror(error);
    }
}

}  // namespace
}  // namespace vyne::host
