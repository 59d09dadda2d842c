/*
 * Checks how a RecordReader turns a file's bytes into characters: whole 128-byte records, the last
 * one filled up with NUL, and the data ending at the first code 26 or after the last record. A
 * test scripts a ScriptedSource with bytes, read sizes and perhaps one fault, hands it to a
 * reader, and compares what comes out before the end with a worked-out string. Lengths sit at and
 * beside 128 and 65536, where records and chunks meet. Faults reach the tests through the reader's
 * handler, which usually throws Ended to stop the reading there.
 */
#include "services/record_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/disk_fault.h"
#include "support/services_fixtures.h"

namespace vyne {
namespace {

using testing::deliveredBeforeEnd;
using testing::filler;
using testing::recordStream;
using testing::ScriptedSource;

constexpr char kNul = '\0';
constexpr char kEnd = '\x1a';

// Thrown by the fault handler of these tests, as failWith would end the program.
struct Ended {
    // Carries the handler's code out of the reader, so that a catch block can check which failure
    // was reported.
    FailureCode code;
};

// With no pieces the source gets no scripted read sizes. A fault reported in a test that expects
// none leaves that test as an uncaught Ended and so fails it.
RecordReader readerOf(std::string bytes, std::vector<std::size_t> pieces = {}) {
    return RecordReader(std::make_unique<ScriptedSource>(std::move(bytes), std::move(pieces)),
                        [](FailureCode code, const CallSite&) { throw Ended{code}; });
}

// ---- The record rules at their boundaries ----

TEST(RecordReader, ThreeBytesComeWithTheNulFillOfTheirRecord) {
    RecordReader reader = readerOf("abc");
    std::string got;
    // Three data bytes and 125 NUL make the 128 characters of one record; the end must not show
    // before any of them, fill included.
    for (int i = 0; i < 128; ++i) {
        EXPECT_FALSE(reader.atEnd()) << "before character " << i + 1;
        got += static_cast<char>(reader.read());
    }
    EXPECT_EQ(got, "abc" + std::string(125, kNul));
    // True right after the 128th character, the last NUL.
    EXPECT_TRUE(reader.atEnd());
    // Compared as an int: past the end, read gives the value 26 itself and not an error.
    EXPECT_EQ(reader.read(), 26);
}

// 128 bytes fill their record exactly, so no fill follows and no empty second record may appear.
TEST(RecordReader, AFileOfExactly128BytesEndsRightAfterTheLastByte) {
    const std::string file = filler(128);
    RecordReader reader = readerOf(file);
    EXPECT_EQ(deliveredBeforeEnd(reader), file);
    EXPECT_EQ(reader.read(), 26);
}

// 129 = 128 + 1: the lone byte opens a second record, which takes 127 NUL, for 256 characters in
// all.
TEST(RecordReader, AFileOf129BytesHasASecondRecordFilledWithNul) {
    const std::string file = filler(129);
    RecordReader reader = readerOf(file);
    EXPECT_EQ(deliveredBeforeEnd(reader), file + std::string(127, kNul));
}

TEST(RecordReader, AFileOfExactlyOneChunkEndsRightAfterTheLastByte) {
    // 65536 is 512 records of 128, so the end falls on a record border and a chunk border at once.
    const std::string file = filler(65536);
    RecordReader reader = readerOf(file);
    EXPECT_EQ(deliveredBeforeEnd(reader), file);
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, OneByteBeyondAChunkIsARecordOfItsOwn) {
    const std::string file = filler(65537);
    RecordReader reader = readerOf(file);
    const std::string delivered = deliveredBeforeEnd(reader);
    // A wrong length stops the test here, before the contents are compared: 65537 bytes must come
    // out as 65664 characters.
    ASSERT_EQ(delivered.size(), 65536U + 128U);
    EXPECT_EQ(delivered, file + std::string(127, kNul));
}

TEST(RecordReader, LongFilesOfManyChunksComeThroughWhole) {
    // One byte short of a chunk, two whole chunks, one byte more, and a length ending inside a
    // record: 200000 = 1562 * 128 + 64, so 64 NUL follow.
    for (const std::size_t length : {65535U, 131072U, 131073U, 200000U}) {
        const std::string file = filler(length);
        RecordReader reader = readerOf(file);
        EXPECT_EQ(deliveredBeforeEnd(reader), recordStream(file)) << length;
    }
}

TEST(RecordReader, AnEmptyFileIsAtItsEndAtOnceAndReadsCode26) {
    RecordReader reader = readerOf("");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.read(), 26);
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, AnEmptyFileReadFirstAlsoGivesCode26) {
    RecordReader reader = readerOf("");
    // No end test comes first here, so read has to fetch and find the empty file by itself.
    EXPECT_EQ(reader.read(), 26);
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, OneCharacterWithoutCode26ComesWith127Nul) {
    RecordReader reader = readerOf("o");
    EXPECT_EQ(deliveredBeforeEnd(reader), "o" + std::string(127, kNul));
}

TEST(RecordReader, OneCharacterBeforeCode26EndsRightAfterIt) {
    RecordReader reader = readerOf("o\x1a");
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.read(), 'o');
    // The end shows as soon as the next byte is code 26, before that byte is read, and no NUL fill
    // comes in its place.
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, TheEndTestConsumesNothing) {
    RecordReader reader = readerOf("xy");
    // Repeated end tests may fetch a record but must not move the position: 'x' is still the next
    // character afterwards.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(reader.atEnd());
    }
    EXPECT_EQ(reader.read(), 'x');
    EXPECT_FALSE(reader.atEnd());
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.read(), 'y');
}

TEST(RecordReader, ReadingPastTheEndGivesCode26ForEverWithoutFailure) {
    // The literal is split because a hex escape takes all hex digits after it: unsplit, "c" and
    // "d" would become part of the escape.
    RecordReader reader = readerOf(
        "ab\x1a"
        "cd");
    std::string got;
    for (int i = 0; i < 6; ++i) {
        got += static_cast<char>(reader.read());
    }
    // Six reads give a, b and four times code 26; the "cd" behind the stop never shows.
    EXPECT_EQ(got, std::string("ab") + std::string(4, kEnd));
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, EveryByteValueButCode26ComesThroughUnchanged) {
    std::string file;
    for (int code = 0; code < 256; ++code) {
        // Code 26 is left out because it would end the data and hide the codes from 27 up.
        if (code != 26) {
            file += static_cast<char>(code);
        }
    }
    // Line ends must pass as they are, with no CR dropped and no pair merged.
    file += "\r\n\r\n";
    RecordReader reader = readerOf(file);
    EXPECT_EQ(deliveredBeforeEnd(reader), recordStream(file));
}

// ---- Code 26 ----

TEST(RecordReader, NothingBehindACode26InTheFirstRecordIsDelivered) {
    RecordReader reader = readerOf(
        "abc\x1a"
        "def" +
        filler(1000));
    EXPECT_EQ(deliveredBeforeEnd(reader), "abc");
    // 300 reads span more than two records, so a reader that went on to the next record after the
    // stop would deliver filler here.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(reader.read(), 26);
    }
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, ACode26AsTheFirstByteEndsTheDataAtOnce) {
    RecordReader reader = readerOf(
        "\x1a"
        "abc");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.read(), 26);
    EXPECT_EQ(reader.read(), 26);
}

TEST(RecordReader, ACode26AtARecordBoundaryEndsTheDataThere) {
    std::string file = filler(300);
    // Index 128 is the first byte of the second record: the first record comes whole, and the
    // second adds neither data nor fill.
    file[128] = kEnd;
    RecordReader reader = readerOf(file);
    EXPECT_EQ(deliveredBeforeEnd(reader), file.substr(0, 128));
}

TEST(RecordReader, ACode26InALaterChunkEndsTheDataThere) {
    struct Case {
        std::size_t length;
        std::size_t stop;
    };
    // The stops lie inside the second chunk, on its first byte, on the last byte of the first
    // chunk, inside the third chunk (131072 to 196607), and on the only byte of a second chunk.
    for (const Case c : {Case{70000, 66000}, Case{70000, 65536}, Case{70000, 65535},
                         Case{200000, 150001}, Case{65537, 65536}}) {
        std::string file = filler(c.length);
        file[c.stop] = kEnd;
        RecordReader reader = readerOf(file);
        const std::string delivered = deliveredBeforeEnd(reader);
        EXPECT_EQ(delivered.size(), c.stop) << c.stop;
        EXPECT_EQ(delivered, file.substr(0, c.stop)) << c.stop;
        EXPECT_EQ(reader.read(), 26) << c.stop;
        EXPECT_TRUE(reader.atEnd()) << c.stop;
    }
}

TEST(RecordReader, OnlyTheFirstCode26Counts) {
    std::string file = filler(70000);
    file[100] = kEnd;
    file[66000] = kEnd;
    RecordReader reader = readerOf(file);
    EXPECT_EQ(deliveredBeforeEnd(reader), file.substr(0, 100));
}

TEST(RecordReader, TwoCharactersLeftBeforeTheEndReadAsFourGiveTwoCode26) {
    RecordReader reader = readerOf("xyab\x1a");
    // These two reads drop "xy", which leaves two characters for the four reads below.
    reader.read();
    reader.read();
    std::string got;
    for (int i = 0; i < 4; ++i) {
        got += static_cast<char>(reader.read());
    }
    EXPECT_EQ(got, "ab\x1a\x1a");
    EXPECT_TRUE(reader.atEnd());
}

// ---- Short reads ----

TEST(RecordReader, ASourceGivingOneToSevenBytesPerCallGivesTheSameStream) {
    const std::vector<std::size_t> pieces{1, 2, 3, 4, 5, 6, 7};
    // Lengths at and beside one record and one chunk, where a short read is easiest to mistake for
    // the end of the file.
    std::vector<std::string> files{
        "",          "a",           "abc",         filler(127),   filler(128),
        filler(129), filler(65535), filler(65536), filler(65537), filler(140000)};
    std::string stopped = filler(70000);
    stopped[66000] = kEnd;
    files.push_back(stopped);
    files.push_back(
        "ab\x1a"
        "cd");
    for (const std::string& file : files) {
        RecordReader whole = readerOf(file);
        RecordReader shortReads = readerOf(file, pieces);
        const std::string expected = deliveredBeforeEnd(whole);
        // The unsplit reading is checked against the expected stream first, so two readers that
        // are wrong in the same way cannot pass by agreeing.
        EXPECT_EQ(expected, recordStream(file)) << file.size();
        EXPECT_EQ(deliveredBeforeEnd(shortReads), expected) << file.size();
        EXPECT_EQ(shortReads.read(), 26) << file.size();
    }
}

TEST(RecordReader, ShortReadsOfOneByteEachNeverPutTheFillInsideTheData) {
    const std::string file = filler(1000);
    // Taking a one-byte read for the end of the file would put 127 NUL after the first byte. The
    // fill belongs only after byte 1000, where 24 NUL complete the eighth record.
    RecordReader reader = readerOf(file, {1});
    EXPECT_EQ(deliveredBeforeEnd(reader), recordStream(file));
}

// ---- Disk faults ----

RecordReader faultyReader(std::string bytes, std::size_t faultAt, DiskFault fault,
                          std::vector<FailureCode>& reported, bool handlerReturns = false,
                          std::vector<std::size_t> pieces = {}) {
    auto source = std::make_unique<ScriptedSource>(std::move(bytes), std::move(pieces));
    // The fault has to be set before the source is moved into the reader, as this function has no
    // access to it afterwards.
    source->failAt(faultAt, fault);
    return RecordReader(std::move(source),
                        [&reported, handlerReturns](FailureCode code, const CallSite&) {
                            // Recorded before the throw, so a test can still count the reports
                            // after catching Ended. The list is held by reference and must outlive
                            // the reader.
                            reported.push_back(code);
                            if (!handlerReturns) {
                                throw Ended{code};
                            }
                        });
}

TEST(RecordReader, AMediaErrorInTheMiddleCallsTheFaultHandlerWithDiskMediaError) {
    std::vector<FailureCode> reported;
    RecordReader reader = faultyReader(filler(1000), 300, DiskFault::MediaError, reported);
    std::string delivered;
    try {
        // When the fault throws, this assignment never takes place and delivered stays empty; the
        // test after this one checks the characters that precede a fault.
        delivered = deliveredBeforeEnd(reader);
        FAIL() << "the fault was not reported";
    } catch (const Ended& ended) {
        EXPECT_EQ(ended.code, FailureCode::DiskMediaError);
        // Fixes the number as well as the name, so renumbering the enum fails here.
        EXPECT_EQ(static_cast<int>(ended.code), 72);
    }
    EXPECT_EQ(reported, std::vector<FailureCode>{FailureCode::DiskMediaError});
}

TEST(RecordReader, TheWholeRecordsBeforeAFaultAreDeliveredFirst) {
    // Bytes 0 to 299 can be read, record 2 (256 to 383) cannot.
    const std::string file = filler(1000);
    std::vector<FailureCode> reported;
    RecordReader reader = faultyReader(file, 300, DiskFault::MediaError, reported);
    std::string delivered;
    // 300 / 128 gives two whole records, 256 characters; bytes 256 to 299 can be read but belong
    // to the struck record and are held back.
    for (int i = 0; i < 256; ++i) {
        ASSERT_FALSE(reader.atEnd()) << i;
        delivered += static_cast<char>(reader.read());
    }
    EXPECT_EQ(delivered, file.substr(0, 256));
    // A fault met while reading ahead must not be reported until the good records before it are
    // used up.
    EXPECT_TRUE(reported.empty());
    // The end test after the last good record needs the struck one.
    EXPECT_THROW(reader.atEnd(), Ended);
    EXPECT_EQ(reported, std::vector<FailureCode>{FailureCode::DiskMediaError});
}

TEST(RecordReader, AFaultInALaterChunkIsReportedAfterTheRecordsBeforeIt) {
    const std::string file = filler(200000);
    std::vector<FailureCode> reported;
    RecordReader reader =
        faultyReader(file, 100000, DiskFault::MediaError, reported, false, {4096});
    std::string delivered;
    EXPECT_THROW(
        {
            for (;;) {
                // Only the exception leaves this loop, and characters already appended stay in
                // delivered for the check below.
                delivered += static_cast<char>(reader.read());
            }
        },
        Ended);
    // Integer division rounds down to whole records: 100000 / 128 = 781, and 781 * 128 = 99968
    // characters come before the fault.
    EXPECT_EQ(delivered, file.substr(0, 100000 / 128 * 128));
    EXPECT_EQ(reported, std::vector<FailureCode>{FailureCode::DiskMediaError});
}

TEST(RecordReader, AFaultInTheFirstRecordIsReportedByTheFirstFetch) {
    std::vector<FailureCode> reported;
    RecordReader reader = faultyReader(filler(1000), 0, DiskFault::MediaError, reported);
    // The end test needs the first record to answer, so it can raise the fault without any read
    // before it.
    EXPECT_THROW(reader.atEnd(), Ended);
    EXPECT_EQ(reported, std::vector<FailureCode>{FailureCode::DiskMediaError});
}

TEST(RecordReader, AFaultInsideTheFirstRecordIsReportedByTheFirstFetch) {
    std::vector<FailureCode> reported;
    RecordReader reader = faultyReader(filler(1000), 100, DiskFault::MediaError, reported);
    // The 100 readable bytes do not make a record, so they are neither delivered nor filled up
    // with NUL.
    EXPECT_THROW(reader.read(), Ended);
}

TEST(RecordReader, EachPlatformFaultHasItsFailureCode) {
    struct Case {
        DiskFault fault;
        FailureCode code;
    };
    for (const Case c : {Case{DiskFault::MediaError, FailureCode::DiskMediaError},
                         Case{DiskFault::NotReady, FailureCode::DiskNotReady},
                         Case{DiskFault::WriteProtect, FailureCode::DiskWriteProtect}}) {
        std::vector<FailureCode> reported;
        // Offset 130 lies in the second record, so each kind of fault strikes after one good
        // record.
        RecordReader reader = faultyReader(filler(500), 130, c.fault, reported);
        EXPECT_THROW(deliveredBeforeEnd(reader), Ended);
        EXPECT_EQ(reported, std::vector<FailureCode>{c.code});
    }
}

TEST(RecordReader, ACode26BeforeAFaultEndsTheDataAndTheFaultIsNeverMet) {
    std::string file = filler(1000);
    file[10] = kEnd;
    std::vector<FailureCode> reported;
    // The stop at 10 lies in the first record and the fault at 600 in the fifth (512 to 639), so
    // reading past the end must still report nothing.
    RecordReader reader = faultyReader(file, 600, DiskFault::MediaError, reported);
    EXPECT_EQ(deliveredBeforeEnd(reader), file.substr(0, 10));
    EXPECT_EQ(reader.read(), 26);
    EXPECT_TRUE(reported.empty());
}

TEST(RecordReader, AFaultWithShortReadsIsReportedAtTheSamePlace) {
    const std::string file = filler(1000);
    std::vector<FailureCode> reported;
    RecordReader reader =
        faultyReader(file, 300, DiskFault::MediaError, reported, false, {1, 2, 3, 4, 5, 6, 7});
    std::string delivered;
    try {
        for (;;) {
            delivered += static_cast<char>(reader.read());
        }
    } catch (const Ended&) {
    }
    // The same 256 characters as with unsplit reads: the place of the report depends on the
    // record, not on how the source splits its bytes.
    EXPECT_EQ(delivered, file.substr(0, 256));
    EXPECT_EQ(reported, std::vector<FailureCode>{FailureCode::DiskMediaError});
}

TEST(RecordReader, ShouldTheHandlerReturnTheDataEndAtTheFault) {
    const std::string file = filler(1000);
    std::vector<FailureCode> reported;
    RecordReader reader =
        faultyReader(file, 300, DiskFault::MediaError, reported, /*handlerReturns=*/true);
    EXPECT_EQ(deliveredBeforeEnd(reader), file.substr(0, 256));
    EXPECT_EQ(reader.read(), 26);
    EXPECT_TRUE(reader.atEnd());
    // One report only, although read and atEnd are called again after the fault: the end it caused
    // is kept and the struck record is not reported anew.
    EXPECT_EQ(reported, std::vector<FailureCode>{FailureCode::DiskMediaError});
}

}  // namespace
}  // namespace vyne
