#include "fax/fax_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/byte_source.h"
#include "services/record_reader.h"
#include "support/page_pixels.h"
#include "support/repeated_text.h"
#include "support/services_fixtures.h"
#include "viewer/view_state.h"

namespace vyne {
namespace {

using testing::columnPixels;
using testing::PixelSet;
using testing::setPixels;
using testing::unite;

// The logical character stream as the file service delivers it: the bytes,
// then code 26 for ever; the end test is true once nothing is left.
struct BytesStream {
    std::string bytes;
    std::size_t next = 0;

    std::uint8_t read() {
        return next < bytes.size() ? static_cast<std::uint8_t>(bytes[next++]) : 26;
    }
    bool atEnd() const { return next >= bytes.size(); }
};

// The same stream, showing its characters in windows of a fixed size, the
// way a reader shows the chunk it holds.
struct WindowedBytesStream : BytesStream {
    std::size_t window = 1;

    const std::uint8_t* buffered() const {
        return reinterpret_cast<const std::uint8_t*>(bytes.data()) + next;
    }
    std::size_t bufferedCount() const {
        if (next >= bytes.size()) {
            return 0;
        }
        const std::size_t windowEnd = (next / window + 1) * window;
        return std::min(windowEnd, bytes.size()) - next;
    }
    void consume(std::size_t count) { next += count; }
};

// Records the full screens; answers each with the next planned outcome.
struct RecordingSurface {
    GraphicsPage pageData;
    std::vector<PauseOutcome> answers;
    std::vector<GraphicsPage> fullScreens;
    // The screen number and band top that each full screen was told.
    std::vector<std::pair<std::int64_t, int>> toldPositions;
    int clears = 0;

    GraphicsPage& page() { return pageData; }
    PauseOutcome screenFull(const fax::DecodePosition& position) {
        fullScreens.push_back(pageData);
        toldPositions.emplace_back(position.screenNumber, position.bandTop);
        const std::size_t index = fullScreens.size() - 1;
        return index < answers.size() ? answers[index] : PauseOutcome::GoOn;
    }
    void clearPage() {
        pageData.clear();
        ++clears;
    }
};

struct Decoded {
    DecodeOutcome outcome;
    ViewState state;
    PixelSet pixels;
    RecordingSurface surface;
};

template <class Stream>
Decoded decodeFrom(Stream& stream, float format, const std::vector<PauseOutcome>& answers) {
    Decoded result{DecodeOutcome::EndOfFile, {}, {}, {}};
    result.state.format = format;
    result.surface.answers = answers;
    result.outcome = fax::decodeFaxStream(stream, result.state, result.surface,
                                          fax::thinningOf(result.state.format));
    result.pixels = setPixels(result.surface.pageData);
    return result;
}

// Decodes one character at a time, and checks that decoding from windows
// of every size gives the same pictures, screens and state.
Decoded decode(const std::string& bytes, float format = 1.0F,
               const std::vector<PauseOutcome>& answers = {}) {
    BytesStream stream{bytes};
    Decoded single = decodeFrom(stream, format, answers);
    for (const std::size_t window : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{6},
                                     std::size_t{7}, std::size_t{64}, bytes.size() + 1}) {
        WindowedBytesStream windowed;
        windowed.bytes = bytes;
        windowed.window = window;
        const Decoded other = decodeFrom(windowed, format, answers);
        EXPECT_EQ(other.outcome, single.outcome) << "window " << window;
        EXPECT_EQ(other.pixels, single.pixels) << "window " << window;
        EXPECT_EQ(other.state.column, single.state.column) << "window " << window;
        EXPECT_EQ(other.state.columnCount, single.state.columnCount) << "window " << window;
        EXPECT_EQ(other.state.bandTop, single.state.bandTop) << "window " << window;
        EXPECT_EQ(other.state.screenNumber, single.state.screenNumber) << "window " << window;
        EXPECT_EQ(other.surface.fullScreens, single.surface.fullScreens) << "window " << window;
    }
    return single;
}

using testing::repeat;

const std::string kBandChange = "Kc1234";

TEST(FaxStreamDecoder, DrawsTwoBandsOfColumnsAndABandChange) {
    const Decoded result = decode("o?0Kc1234o0");

    EXPECT_EQ(result.outcome, DecodeOutcome::EndOfFile);
    EXPECT_EQ(result.pixels,
              unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(1, 0, {2, 3, 4, 5}),
                     columnPixels(0, 6, {0, 4, 5}), columnPixels(1, 6, {0, 1, 2, 3, 4, 5})}));
    EXPECT_EQ(result.state.bandTop, 6);
    EXPECT_EQ(result.state.column, 2);
    EXPECT_EQ(result.state.columnCount, 5U);
    EXPECT_EQ(result.state.screenNumber, 1);
}

TEST(FaxStreamDecoder, NeverDrawsTheLastCharacterBeforeTheEnd) {
    EXPECT_TRUE(decode("").pixels.empty());
    EXPECT_TRUE(decode("o").pixels.empty());
    EXPECT_EQ(decode("oo").pixels, columnPixels(0, 0, {0, 1, 2, 3, 4, 5}));
}

TEST(FaxStreamDecoder, AControlCharacterAtTheVeryEndStartsNoSequence) {
    const Decoded result = decode("oK");
    EXPECT_EQ(result.pixels, columnPixels(0, 0, {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(result.state.bandTop, 0);
}

TEST(FaxStreamDecoder, ABandChangeCutShortAtTheEndStillDrawsItsSelectorColumn) {
    const Decoded result = decode("oKc");
    EXPECT_EQ(result.outcome, DecodeOutcome::EndOfFile);
    EXPECT_EQ(result.pixels,
              unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(0, 6, {0, 4, 5})}));
    EXPECT_EQ(result.state.column, 1);
}

struct PatternCase {
    const char* name;
    std::string character;
    std::vector<int> rows;
};

class ColumnPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ColumnPattern, SetsTheRowsOfItsPattern) {
    const PatternCase& c = GetParam();
    // The character, then one more so that it is not the last.
    PixelSet expected;
    for (const int row : c.rows) {
        expected.emplace(0, row);
    }
    EXPECT_EQ(decode(c.character + "0").pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, ColumnPattern,
    ::testing::Values(
        PatternCase{"Digit0", "0", {}}, PatternCase{"LetterO", "o", {0, 1, 2, 3, 4, 5}},
        PatternCase{"QuestionMark", "?", {2, 3, 4, 5}},
        PatternCase{"Slash", "/", {0, 1, 2, 3, 4, 5}}, PatternCase{"Blank", " ", {0, 1}},
        PatternCase{"Nul", std::string(1, '\0'), {1}},
        PatternCase{"CarriageReturn", "\r", {1, 2, 3, 5}}, PatternCase{"LineFeed", "\n", {1, 2, 4}},
        PatternCase{"EscapeByte", "\x1b", {0, 2, 4, 5}}, PatternCase{"LetterP", "p", {}},
        PatternCase{"Code11", "\x0b", {1, 2, 4, 5}}, PatternCase{"Code139", "\x8b", {1, 2, 4, 5}},
        PatternCase{"Code203", "\xcb", {1, 2, 4, 5}}, PatternCase{"Code255", "\xff", {2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaxStreamDecoder, ASelectorOtherThanCKeepsTheBandAndDrawsItsPattern) {
    const Decoded result = decode("oKx1234o0");
    EXPECT_EQ(result.pixels,
              unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(1, 0, {0, 1, 2}),
                     columnPixels(2, 0, {0, 1, 2, 3, 4, 5})}));
    EXPECT_EQ(result.state.bandTop, 0);
    EXPECT_EQ(result.state.columnCount, 3U);
}

TEST(FaxStreamDecoder, TwoControlCharactersInARowMakeTheSecondTheSelector) {
    const Decoded result = decode("KK12340");
    EXPECT_EQ(result.pixels, columnPixels(0, 0, {2, 4, 5}));
    EXPECT_EQ(result.state.bandTop, 0);
}

TEST(FaxStreamDecoder, ParameterCharactersAreNeverExamined) {
    const Decoded result = decode("Kc" + std::string("KcKc") + "o0");
    EXPECT_EQ(result.state.bandTop, 6);
    EXPECT_EQ(result.pixels,
              unite({columnPixels(0, 6, {0, 4, 5}), columnPixels(1, 6, {0, 1, 2, 3, 4, 5})}));
}

TEST(FaxStreamDecoder, ClipsColumnCharactersPastColumn640UntilTheNextBand) {
    // 641 characters fill columns 0 to 640; four more are ignored.
    const Decoded result = decode(std::string(645, 'o') + kBandChange + "o0");
    EXPECT_EQ(result.state.columnCount, 641U + 1U + 1U);
    EXPECT_EQ(result.state.column, 2);
    for (int x : {0, 639}) {
        EXPECT_TRUE(result.surface.pageData.pixel(x, 0)) << x;
    }
    EXPECT_TRUE(result.pixels.contains({1, 6}));
}

TEST(FaxStreamDecoder, AControlSequencePastTheClipStillRuns) {
    const Decoded result = decode(std::string(700, '0') + "Kx1234" + kBandChange + "o0");
    EXPECT_EQ(result.state.bandTop, 6);
    EXPECT_EQ(result.pixels,
              unite({columnPixels(0, 6, {0, 4, 5}), columnPixels(1, 6, {0, 1, 2, 3, 4, 5})}));
}

TEST(FaxStreamDecoder, ColumnsFarPastThePageNeverWrapAround) {
    const int sequences = 40000;
    const Decoded result = decode(repeat("Kx1234", sequences) + "0");
    EXPECT_EQ(result.state.column, sequences);
    for (const auto& [x, y] : result.pixels) {
        EXPECT_LT(x, 640);
    }
    EXPECT_EQ(result.pixels.size(), 640U * 3U);
}

TEST(FaxStreamDecoder, TheThirtyThirdBandBringsTheScreenPause) {
    const Decoded result = decode(repeat(kBandChange, 32) + "o0");

    ASSERT_EQ(result.surface.fullScreens.size(), 1U);
    // The full screen holds the selector columns of bands 2 to 32 only.
    PixelSet expectedFull;
    for (int band = 1; band < 32; ++band) {
        expectedFull.merge(columnPixels(0, band * 6, {0, 4, 5}));
    }
    EXPECT_EQ(setPixels(result.surface.fullScreens[0]), expectedFull);
    EXPECT_EQ(result.surface.clears, 1);
    // After the pause the band starts again at the top of a cleared page.
    EXPECT_EQ(result.pixels,
              unite({columnPixels(0, 0, {0, 4, 5}), columnPixels(1, 0, {0, 1, 2, 3, 4, 5})}));
    EXPECT_EQ(result.state.screenNumber, 2);
    EXPECT_EQ(result.state.bandTop, 0);
}

TEST(FaxStreamDecoder, ABandChangeCutShortThatFillsTheScreenPausesThenDrawsItsSelector) {
    const Decoded result = decode(repeat(kBandChange, 31) + "oKc");

    EXPECT_EQ(result.outcome, DecodeOutcome::EndOfFile);
    ASSERT_EQ(result.surface.fullScreens.size(), 1U);
    PixelSet expectedFull = columnPixels(1, 186, {0, 1, 2, 3, 4, 5});
    for (int band = 1; band < 32; ++band) {
        expectedFull.merge(columnPixels(0, band * 6, {0, 4, 5}));
    }
    EXPECT_EQ(setPixels(result.surface.fullScreens[0]), expectedFull);
    EXPECT_EQ(result.pixels, columnPixels(0, 0, {0, 4, 5}));
    EXPECT_EQ(result.state.bandTop, 0);
    EXPECT_EQ(result.state.column, 1);
    EXPECT_EQ(result.state.screenNumber, 2);
}

// The decoder moves on from each full screen itself, and starts every file
// at screen 1 whatever the position held before.
TEST(FaxStreamDecoder, TellsEachFullScreenItsNumberAndMovesOnItself) {
    BytesStream stream{repeat(kBandChange, 96) + "ooo0"};
    RecordingSurface surface;
    ViewState state;
    state.screenNumber = 9;
    state.columnCount = 7;
    state.format = 1.0F;

    fax::decodeFaxStream(stream, state, surface, fax::thinningOf(state.format));
    const std::vector<std::pair<std::int64_t, int>> told = {{1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(surface.toldPositions, told);
    EXPECT_EQ(state.screenNumber, 4);
    // The selector column of the last band change, then three columns.
    EXPECT_EQ(state.columnCount, 4U);
}

TEST(FaxStreamDecoder, AbandoningAtThePauseStopsAtOnceWithoutClearing) {
    BytesStream stream{repeat(kBandChange, 32) + "o0"};
    RecordingSurface surface;
    surface.answers = {PauseOutcome::Abandon};
    ViewState state;
    state.format = 1.0F;

    EXPECT_EQ(fax::decodeFaxStream(stream, state, surface, fax::thinningOf(state.format)),
              DecodeOutcome::Abandoned);
    EXPECT_EQ(surface.clears, 0);
    // Nothing after the selector of the sequence that filled the screen was read.
    EXPECT_EQ(stream.next, 31U * 6U + 2U);
    EXPECT_EQ(state.screenNumber, 1);
}

struct ThinningCase {
    const char* name;
    float format;
    PixelSet expected;
};

class Thinning : public ::testing::TestWithParam<ThinningCase> {};

TEST_P(Thinning, KeepsTheColumnsOfItsFormat) {
    EXPECT_EQ(decode("01234", GetParam().format).pixels, GetParam().expected);
}

const PixelSet kEveryColumn =
    unite({columnPixels(1, 0, {5}), columnPixels(2, 0, {4}), columnPixels(3, 0, {4, 5})});

INSTANTIATE_TEST_SUITE_P(
    Formats, Thinning,
    ::testing::Values(
        // "0" and "2" at columns 0 and 1.
        ThinningCase{"Format2", 2.0F, columnPixels(1, 0, {4})},
        // "1" and "3" at columns 0 and 1.
        ThinningCase{"Format3", 3.0F, unite({columnPixels(0, 0, {5}), columnPixels(1, 0, {4, 5})})},
        ThinningCase{"Format1", 1.0F, kEveryColumn}, ThinningCase{"Format0", 0.0F, kEveryColumn},
        ThinningCase{"Format2Point5", 2.5F, kEveryColumn},
        ThinningCase{"Format4", 4.0F, kEveryColumn}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaxStreamDecoder, ThinningRunsOnAcrossBandsAndCountsSelectorColumns) {
    // Format 2, by the count each arrives at: o drawn (0), o dropped (1), the
    // selector column (2), o dropped (3), o drawn at column 1 (4), o dropped
    // (5), o drawn at column 2 (6).
    const Decoded result = decode("oo" + kBandChange + "oooo0", 2.0F);
    EXPECT_EQ(
        result.pixels,
        unite({columnPixels(0, 0, {0, 1, 2, 3, 4, 5}), columnPixels(0, 6, {0, 4, 5}),
               columnPixels(1, 6, {0, 1, 2, 3, 4, 5}), columnPixels(2, 6, {0, 1, 2, 3, 4, 5})}));
}

TEST(FaxStreamDecoder, ThinningStartsAfreshOnEveryScreen) {
    // The pause resets the count, so after the 32nd band change the selector
    // column counts 1: "o" (count 1) is dropped in format 2 and drawn in
    // format 3, "?" (count 2) the other way round.
    const std::string file = repeat(kBandChange, 32) + "o?0";
    const Decoded format2 = decode(file, 2.0F);
    EXPECT_EQ(format2.pixels,
              unite({columnPixels(0, 0, {0, 4, 5}), columnPixels(1, 0, {2, 3, 4, 5})}));
    const Decoded format3 = decode(file, 3.0F);
    EXPECT_EQ(format3.pixels,
              unite({columnPixels(0, 0, {0, 4, 5}), columnPixels(1, 0, {0, 1, 2, 3, 4, 5})}));
}

PixelSet decodeFile(const std::string& bytes) {
    RecordReader reader(std::make_unique<testing::ScriptedSource>(bytes),
                        [](FailureCode, const CallSite&) {});
    RecordingSurface surface;
    ViewState state;
    state.format = 1.0F;
    fax::decodeFaxStream(reader, state, surface, fax::thinningOf(state.format));
    return setPixels(surface.pageData);
}

TEST(FaxStreamDecoder, DrawsTheNulFillOfTheLastRecordButItsLastNul) {
    // "o" and 127 NULs: the NULs at columns 1 to 126 set row 1.
    PixelSet expected = columnPixels(0, 0, {0, 1, 2, 3, 4, 5});
    for (int x = 1; x <= 126; ++x) {
        expected.emplace(x, 1);
    }
    EXPECT_EQ(decodeFile("o"), expected);
}

TEST(FaxStreamDecoder, StopsBeforeTheCharacterInFrontOfCtrlZ) {
    EXPECT_TRUE(decodeFile("o\x1ao").empty());
    EXPECT_EQ(decodeFile("oo\x1aoooo"), columnPixels(0, 0, {0, 1, 2, 3, 4, 5}));
}

TEST(FaxStreamDecoder, ABandChangeAcrossTheReadersChunksIsOneSequence) {
    // Clipped blank columns up to the band change, placed so that it
    // straddles the first chunk the reader takes; whole records, so no NUL
    // fill.
    constexpr std::size_t kChunk = RecordReader::kChunkSize;
    constexpr std::size_t kRecord = RecordReader::kRecordSize;
    const PixelSet expected =
        unite({columnPixels(0, 6, {0, 4, 5}), columnPixels(1, 6, {0, 1, 2, 3, 4, 5})});
    for (std::size_t bandChangeAt = kChunk - 6; bandChangeAt <= kChunk; ++bandChangeAt) {
        std::string bytes = std::string(bandChangeAt, '0') + kBandChange + "o";
        bytes.resize((bytes.size() / kRecord + 1) * kRecord, '0');
        EXPECT_EQ(decodeFile(bytes), expected) << "band change at " << bandChangeAt;
    }
}

// A fault is reported at the decoder's call that first needs the struck
// data: the character read at the very start, the end test in the main
// step (which looks ahead, past a "K" too), or a parameter read inside a
// control sequence; each call is a place of its own.
TEST(FaxStreamDecoder, ReportsAReadFaultAtTheCallThatMeetsIt) {
    // The reader, remembering the place of the decoder's last call.
    enum class Place { Character, EndTest, Selector, Parameter };
    struct PlaceRecordingStream {
        RecordReader& reader;
        Place last = Place::Character;

        std::uint8_t read(fax::ReadPlace place) {
            switch (place) {
                case fax::ReadPlace::Character:
                    last = Place::Character;
                    break;
                case fax::ReadPlace::Selector:
                    last = Place::Selector;
                    break;
                case fax::ReadPlace::Parameter:
                    last = Place::Parameter;
                    break;
            }
            return reader.read();
        }
        bool atEnd() {
            last = Place::EndTest;
            return reader.atEnd();
        }
        const std::uint8_t* buffered() const { return reader.buffered(); }
        std::size_t bufferedCount() const { return reader.bufferedCount(); }
        void consume(std::size_t count) { reader.consume(count); }
    };
    struct FaultCase {
        const char* name;
        std::string data;  // the file up to the fault
        Place expected;
    };
    constexpr std::size_t kChunk = RecordReader::kChunkSize;
    const FaultCase cases[] = {
        {"at the first character", "", Place::Character},
        {"between columns", std::string(kChunk, '0'), Place::EndTest},
        {"after a K", std::string(kChunk - 1, '0') + "K", Place::EndTest},
        {"after a band change's selector", std::string(kChunk - 2, '0') + "Kc", Place::Parameter},
        {"amid the parameters", std::string(kChunk - 4, '0') + "Kc12", Place::Parameter},
    };
    struct Reported {
        Place place;
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<testing::ScriptedSource>(c.data + std::string(4096, '0'));
        source->failAt(c.data.size(), DiskFault::MediaError);
        RecordReader reader(std::move(source), {});
        PlaceRecordingStream stream{reader};
        reader.setFaultHandler(
            [&stream](FailureCode, const CallSite&) { throw Reported{stream.last}; });
        RecordingSurface surface;
        ViewState state;
        try {
            fax::decodeFaxStream(stream, state, surface, fax::Thinning::None);
            ADD_FAILURE() << "no fault reported";
        } catch (const Reported& reported) {
            EXPECT_EQ(reported.place, c.expected);
        }
    }
}

// The main step as it is told, one character at a time, drawing each set
// bit with the page's own pixel rule: the reading that the decoder's inner
// loops are held to, whichever of them the build runs.
struct ToldSteps {
    GraphicsPage page;
    std::vector<GraphicsPage> fullScreens;
    std::int64_t column = 0;
    int bandTop = 0;
    std::int64_t screenNumber = 1;
    std::uint64_t columnCount = 0;

    ToldSteps(const std::string& stream, float format) {
        std::size_t next = 0;
        const auto read = [&] {
            return next < stream.size() ? static_cast<std::uint8_t>(stream[next++]) : 26;
        };
        for (;;) {
            const std::uint8_t code = read();
            // The end test: no character left.
            if (next >= stream.size()) {
                return;
            }
            if (code - 48 == 27) {
                const std::uint8_t selector = read();
                if (selector == 99) {
                    bandTop += 6;
                    column = 0;
                }
                if (bandTop > 189) {
                    bandTop = 0;
                    fullScreens.push_back(page);
                    ++screenNumber;
                    columnCount = 0;
                    page.clear();
                }
                for (int i = 0; i < 4; ++i) {
                    read();
                }
                draw(selector % 64);
                continue;
            }
            if (column > 640) {
                continue;
            }
            if ((format == 2.0F && columnCount % 2 == 1) ||
                (format == 3.0F && columnCount % 2 == 0)) {
                ++columnCount;
                continue;
            }
            draw((code - 48) & 63);
        }
    }

    void draw(int pattern) {
        for (int bit = 0; bit < 6; ++bit) {
            if ((pattern >> bit & 1) != 0) {
                page.setPixel(static_cast<int>(column), bandTop + 5 - bit);
            }
        }
        ++column;
        ++columnCount;
    }
};

constexpr float kEveryThinning[] = {1.0F, 2.0F, 3.0F};

template <class Kernel>
class FaxDecoderKernel : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(VYNE_AVX2_COLUMNS)
        if (std::is_same_v<Kernel, fax::Avx2Columns> && !fax::Avx2Columns::available()) {
            GTEST_SKIP() << "this processor has no AVX2";
        }
#endif
    }

    // The file read by the record rules in pieces of the given sizes, decoded
    // with this kernel, against the told steps on the same characters.
    static void expectAsTold(const std::string& file, float format,
                             std::vector<std::size_t> pieces = {}) {
        const ToldSteps told(testing::recordStream(file), format);
        RecordReader reader(std::make_unique<testing::ScriptedSource>(file, std::move(pieces)),
                            [](FailureCode, const CallSite&) {});
        RecordingSurface surface;
        ViewState state;
        state.format = format;
        EXPECT_EQ(fax::decodeFaxStream<Kernel>(reader, state, surface, fax::thinningOf(format)),
                  DecodeOutcome::EndOfFile);
        ASSERT_EQ(surface.fullScreens.size(), told.fullScreens.size());
        for (std::size_t i = 0; i < told.fullScreens.size(); ++i) {
            ASSERT_EQ(surface.fullScreens[i], told.fullScreens[i]) << "full screen " << i + 1;
        }
        EXPECT_EQ(surface.pageData, told.page);
        EXPECT_EQ(state.column, told.column);
        EXPECT_EQ(state.columnCount, told.columnCount);
        EXPECT_EQ(state.bandTop, told.bandTop);
        EXPECT_EQ(state.screenNumber, told.screenNumber);
    }

    // The same characters one window at a time: the kernels meet the end of
    // what is buffered at every place of their blocks.
    static void expectAsToldInWindows(const std::string& stream, float format, std::size_t window) {
        const ToldSteps told(stream, format);
        WindowedBytesStream windowed;
        windowed.bytes = stream;
        windowed.window = window;
        RecordingSurface surface;
        ViewState state;
        state.format = format;
        fax::decodeFaxStream<Kernel>(windowed, state, surface, fax::thinningOf(format));
        EXPECT_EQ(surface.fullScreens, told.fullScreens);
        EXPECT_EQ(surface.pageData, told.page);
        EXPECT_EQ(state.column, told.column);
        EXPECT_EQ(state.columnCount, told.columnCount);
    }
};

#if defined(VYNE_AVX2_COLUMNS)
using Kernels = ::testing::Types<fax::PortableColumns, fax::Sse2Columns, fax::Avx2Columns>;
#elif defined(__SSE2__)
using Kernels = ::testing::Types<fax::PortableColumns, fax::Sse2Columns>;
#else
using Kernels = ::testing::Types<fax::PortableColumns>;
#endif
TYPED_TEST_SUITE(FaxDecoderKernel, Kernels);

// Columns that run up to and past the clipping from every start within a
// block, with a "K" at every place of a block, in every format.
TYPED_TEST(FaxDecoderKernel, ClipsAndStopsAtEveryPlaceOfABlock) {
    for (const float format : kEveryThinning) {
        for (int shift = 0; shift < 34; ++shift) {
            for (const int run : {0,   1,   15,  16,  17,  31,  32,  33,  600, 607,  622,
                                  623, 624, 625, 626, 639, 640, 641, 642, 660, 1290, 1300}) {
                SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(shift) +
                             " selector columns, " + std::to_string(run) + " columns");
                // Selectors other than "c" move the first column on.
                std::string band = testing::repeat("Kx1234", shift);
                for (int i = 0; i < run; ++i) {
                    band += static_cast<char>(i % 7 == 3 ? 'K' + 1 : '0' + (i * 37 + shift) % 64);
                }
                const std::string file = band + "Kc1234" + band + "K" + band + "o";
                TestFixture::expectAsTold(file + std::string(128 - file.size() % 128, '0'), format);
            }
        }
    }
}

// Random files: runs of any bytes, band changes, other selectors, screens
// that fill up, Ctrl-Z anywhere (or nowhere: the last record's NUL fill),
// a control sequence cut by the end.
class RandomFaxFiles {
public:
    explicit RandomFaxFiles(unsigned seed) : random_(seed) {}

    int below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }

    std::string next() {
        std::string bytes;
        const int bands = below(80);
        for (int band = 0; band < bands; ++band) {
            const int run = below(3) == 0 ? below(40) : 560 + below(120);
            for (int i = 0; i < run; ++i) {
                // Mostly column characters, now and then a "K" whose
                // sequence starts no band.
                const int pick = below(400);
                bytes += pick == 0 ? 'K' : static_cast<char>(pick == 1 ? 'c' : below(256));
            }
            bytes += below(5) == 0 ? "K" + std::string(1, static_cast<char>(below(256)))
                                   : std::string("Kc");
            for (int i = 0; i < 4; ++i) {
                bytes += static_cast<char>(below(256));
            }
        }
        bytes.resize(bytes.size() - static_cast<std::size_t>(below(7)) % (bytes.size() + 1));
        std::replace(bytes.begin(), bytes.end(), '\x1a', '1');
        if (below(2) == 0) {
            bytes.insert(static_cast<std::size_t>(below(static_cast<int>(bytes.size()) + 1)), 1,
                         '\x1a');
        }
        return bytes;
    }

private:
    std::mt19937 random_;
};

TYPED_TEST(FaxDecoderKernel, DrawRandomFilesAsTold) {
    RandomFaxFiles files(20);
    for (int file = 0; file < 120; ++file) {
        const std::string bytes = files.next();
        const std::vector<std::size_t> pieces{static_cast<std::size_t>(1 + files.below(5000))};
        for (const float format : {1.0F, 2.0F, 3.0F, 0.0F}) {
            SCOPED_TRACE("file " + std::to_string(file) + ", format " + std::to_string(format));
            TestFixture::expectAsTold(bytes, format, pieces);
            TestFixture::expectAsToldInWindows(testing::recordStream(bytes), format,
                                               static_cast<std::size_t>(1 + files.below(100)));
        }
    }
}

TYPED_TEST(FaxDecoderKernel, DrawTheSampleFilesAsTold) {
    for (const char* name : {"CHART.DAT", "HALFTONE.DAT", "LETTER.DAT", "THIN.DAT"}) {
        std::ifstream in(std::filesystem::path(VYNE_SOURCE_DIR) / "samples" / name,
                         std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(file.empty()) << name;
        for (const float format : kEveryThinning) {
            SCOPED_TRACE(std::string(name) + ", format " + std::to_string(format));
            TestFixture::expectAsTold(file, format);
        }
    }
}

// Following the screens alone tells the same full screens, and ends on the
// same band and screen, as the told steps; no page is there to draw on.
TEST(FaxStreamDecoder, FollowingTheScreensMeetsTheSameBandsAndScreens) {
    struct Screens {
        std::vector<std::int64_t> told;
        PauseOutcome screenFull(const fax::DecodePosition& position) {
            told.push_back(position.screenNumber);
            return PauseOutcome::GoOn;
        }
    };
    RandomFaxFiles files(21);
    std::vector<std::string> cases{"",
                                   "oK",
                                   "oKc",
                                   repeat(kBandChange, 31) + "oKc",
                                   repeat(kBandChange, 31) + "oK",
                                   repeat("KcKc00", 64),
                                   repeat(kBandChange, 31) + "KKc0000o"};
    for (int file = 0; file < 60; ++file) {
        cases.push_back(files.next());
    }
    for (const std::string& bytes : cases) {
        const std::string stream = testing::recordStream(bytes);
        const ToldSteps told(stream, 1.0F);
        for (const std::size_t window : {std::size_t{1}, std::size_t{7}, stream.size() + 1}) {
            WindowedBytesStream windowed;
            windowed.bytes = stream;
            windowed.window = window;
            Screens screens;
            fax::DecodePosition position;
            position.screenNumber = 5;
            EXPECT_EQ(fax::followFaxScreens(windowed, position, screens), DecodeOutcome::EndOfFile);
            ASSERT_EQ(screens.told.size(), told.fullScreens.size()) << "window " << window;
            for (std::size_t i = 0; i < screens.told.size(); ++i) {
                EXPECT_EQ(screens.told[i], static_cast<std::int64_t>(i) + 1);
            }
            EXPECT_EQ(position.bandTop, told.bandTop);
            EXPECT_EQ(position.screenNumber, told.screenNumber);
        }
    }
}

}  // namespace
}  // namespace vyne
