/*
 * Checks how terminal bytes become keys, answers from the terminal and refused characters,
 * including where only the passage of time can settle what a byte meant. Each table case lists
 * chunks of bytes with arrival times; decode feeds them to a fresh decoder, flushes it once at a
 * chosen time and returns all that came out, to be compared in order. Times are handed in rather
 * than read from a clock, so no test waits. The deadline tests at the end drive a decoder step by
 * step instead.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/scan_codes.h"

namespace vyne::host {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// The origin of all times in these tests. Only distances from it matter, so the default time point
// will do.
const KeyDecoder::TimePoint kStart{};

// Times either side of the decoder's two timeouts: the pause that tells a
// lone Esc from the start of a sequence, and the time a sequence that has
// begun may take to come whole.
constexpr Ms kWithinThePause = KeyDecoder::kEscapeTimeout - 20ms;
constexpr Ms kAfterThePause = KeyDecoder::kEscapeTimeout + 10ms;
// The margins on this timeout are 100ms either way, and those on the pause are smaller, so each
// value falls clearly on one side of the limit it tests.
constexpr Ms kWithinTheSequenceTimeout = KeyDecoder::kSequenceTimeout - 100ms;
constexpr Ms kAfterTheSequenceTimeout = KeyDecoder::kSequenceTimeout + 100ms;

// The cast keeps codes above 0x7f intact: where char is signed, '\x82' is negative and must become
// 0x82 again.
DecodedInput key(char code) {
    return {InputKind::Key, Key::character(static_cast<std::uint8_t>(code)), {}};
}
DecodedInput extended(std::uint8_t scanCode) {
    return {InputKind::Key, Key::extended(scanCode), {}};
}
DecodedInput answer(std::string bytes) { return {InputKind::Answer, {}, std::move(bytes)}; }
const DecodedInput kRefused{InputKind::Refused, {}, {}};

// Bytes as they come from the terminal, each chunk at its own time.
struct Chunk {
    std::string bytes;
    // Counted from kStart, not from the chunk before, so the times in a case must not go
    // backwards.
    Ms at{0};
};

struct Case {
    std::string name;
    std::vector<Chunk> chunks;
    std::vector<DecodedInput> expected;
    // When the decoder is asked what the pause after the last chunk decided;
    // by default once every timeout has run out.
    Ms flushAt = kAfterTheSequenceTimeout;
    // Comes last in an aggregate filled by position, so the Latin-1 cases have to write out
    // flushAt, even at its default value, to reach it.
    Charset charset = Charset::Utf8;
};

// Runs one case from start to end and joins what feed returned at once with what flush released
// later, in the order it came out. A new decoder for each case keeps half-read sequences from
// leaking into the next.
std::vector<DecodedInput> decode(const Case& c) {
    KeyDecoder decoder(c.charset);
    std::vector<DecodedInput> out;
    for (const Chunk& chunk : c.chunks) {
        for (DecodedInput& input : decoder.feed(chunk.bytes, kStart + chunk.at)) {
            out.push_back(std::move(input));
        }
    }
    // flushAt also counts from kStart. TwoEscs therefore flushes at twice kAfterThePause: its
    // second Esc arrives at one kAfterThePause and needs a full pause of its own before it counts
    // as a key.
    for (DecodedInput& input : decoder.flush(kStart + c.flushAt)) {
        out.push_back(std::move(input));
    }
    return out;
}

std::string describe(const std::vector<DecodedInput>& inputs) {
    std::string out;
    for (const DecodedInput& input : inputs) {
        out += input.kind == InputKind::Key      ? "key"
               : input.kind == InputKind::Answer ? "answer"
                                                 : "refused";
        // Printing through gtest shows the Esc and other control bytes of an answer as escapes, so
        // a failure message does not send them to the terminal.
        out += ::testing::PrintToString(input.kind == InputKind::Answer ? input.answer
                                                                        : input.key.text()) +
               " ";
    }
    return out;
}

class KeyDecoderCase : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCase, DecodesTheBytesIntoKeys) {
    const std::vector<DecodedInput> decoded = decode(GetParam());
    EXPECT_EQ(decoded, GetParam().expected) << describe(decoded);
}

// Becomes part of the test name, so each name must be unique within its suite and made of letters,
// digits or underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Return and Backspace each have two byte forms, and both must give the same key. The NUL case
// passes its length of 3, because a string built from the bare literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    OrdinaryKeys, KeyDecoderCase,
    ::testing::Values(
        Case{"PrintableAscii", {{"aZ~ 0"}}, {key('a'), key('Z'), key('~'), key(' '), key('0')}},
        Case{"CarriageReturnIsReturn", {{"\r"}}, {key(kReturn)}},
        Case{"LineFeedIsReturn", {{"\n"}}, {key(kReturn)}},
        Case{"DeleteIsBackspace", {{"\x7f"}}, {key(kBackspace)}},
        Case{"CtrlHIsBackspace", {{"\b"}}, {key(kBackspace)}},
        Case{"CtrlCIsCode3", {{"\x03"}}, {key(kCtrlC)}},
        Case{"OtherControlsComeAsThemselves", {{"\t\x01"}}, {key('\t'), key('\x01')}},
        Case{"NulIsDropped", {{std::string("a\0b", 3)}}, {key('a'), key('b')}}),
    caseName);

// Characters are turned into code page 437: the bytes c3 a9 are U+00E9, which is 0x82 there.
// Whatever has no code is refused once as a whole character, not once per byte, and a byte that
// cuts a character short still counts as a key. e0 80 a0 is a space spelled in three bytes, which
// UTF-8 forbids. Literals are split before "a" because a hex escape would take that letter as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoderCase,
    ::testing::Values(
        Case{"Utf8LettersMapToCodePage437",
             {{"\xc3\xa9\xc3\xbc\xc3\x91"}},
             {key('\x82'), key('\x81'), key('\xa5')}},
        Case{"Utf8BoxLineMapsToCodePage437", {{"\xe2\x95\x90"}}, {key('\xcd')}},
        Case{"Utf8CharacterSplitAcrossReads",
             {{"\xc3", Ms{0}}, {"\xa9", kWithinThePause}},
             {key('\x82')}},
        Case{"CharacterWithoutCodeIsRefused",
             {{"\xe2\x82\xac"
               "a"}},
             {kRefused, key('a')}},
        Case{"CharacterBeyondTheBmpIsRefused", {{"\xf0\x9f\x98\x80"}}, {kRefused}},
        Case{"InvalidByteIsRefused",
             {{"\xff"
               "a"}},
             {kRefused, key('a')}},
        Case{"CutShortCharacterIsRefused",
             {{"\xc3"
               "a"}},
             {kRefused, key('a')}},
        Case{"UnfinishedCharacterIsRefusedAfterAPause", {{"\xc3"}}, {kRefused}, kAfterThePause},
        Case{"OverlongEncodingIsRefused", {{"\xe0\x80\xa0"}}, {kRefused}},
        Case{"Latin1LetterMapsToCodePage437",
             {{"\xe9\xfc"}},
             {key('\x82'), key('\x81')},
             kAfterTheSequenceTimeout,
             Charset::Latin1},
        Case{"Latin1ControlIsRefused",
             {{"\x85"}},
             {kRefused},
             kAfterTheSequenceTimeout,
             Charset::Latin1}),
    caseName);

// Esc alone, Esc starting a sequence and Esc standing for Alt begin with the same byte, so the
// pause decides. Esc and O become Alt-O when nothing follows in time, but Esc and [ fall back to
// two separate keys. When the next byte has no Alt code, as with the full stop, Esc is given out
// first and the byte after it, so nothing typed ahead is lost.
INSTANTIATE_TEST_SUITE_P(
    EscapeAndPauses, KeyDecoderCase,
    ::testing::Values(
        Case{"LoneEscAfterThePause", {{"\x1b"}}, {key(kEscape)}, kAfterThePause},
        Case{"EscStillUndecidedWithinThePause", {{"\x1b"}}, {}, kWithinThePause},
        Case{"EscThenPauseThenBracketIsThreeKeys",
             {{"\x1b", Ms{0}}, {"[A", kAfterThePause}},
             {key(kEscape), key('['), key('A')}},
        Case{"SequenceSplitWithinThePause",
             {{"\x1b", Ms{0}}, {"[1;5", kWithinThePause}, {"D", kWithinThePause + 10ms}},
             {extended(scan::kCtrlLeft)}},
        Case{"TwoEscs",
             {{"\x1b", Ms{0}}, {"\x1b", kAfterThePause}},
             {key(kEscape), key(kEscape)},
             2 * kAfterThePause},
        Case{"EscBeforeASequence", {{"\x1b\x1b[A"}}, {key(kEscape), extended(scan::kUp)}},
        Case{"EscThenReturnKeepsBoth", {{"\x1b\r"}}, {key(kEscape), key(kReturn)}},
        Case{"AltLowerCaseLetter", {{"\x1bx"}}, {extended(0x2d)}},
        Case{"AltUpperCaseLetter",
             {{"\x1b"
               "A"}},
             {extended(0x1e)}},
        Case{"AltOAfterThePause", {{"\x1bO"}}, {extended(0x18)}, kAfterThePause},
        Case{"AltOThenReturn", {{"\x1bO\r"}}, {extended(0x18), key(kReturn)}},
        Case{"AltWithADigitIsItsPcKey",
             {{"\x1b"
               "1a"}},
             {extended(0x78), key('a')}},
        Case{"AltWithTheLastTopRowKeys",
             {{"\x1b"
               "0\x1b-\x1b="}},
             {extended(0x81), extended(0x82), extended(0x83)}},
        // Typed ahead, Esc and a key with no Alt code come in one read.
        Case{"EscThenAMarkKeepsBoth", {{"\x1b.b"}}, {key(kEscape), key('.'), key('b')}},
        Case{"EscAndBracketAfterThePauseAreTwoKeys",
             {{"\x1b["}},
             {key(kEscape), key('[')},
             kAfterThePause},
        Case{"EscAndBracketThenAKeyAfterThePause",
             {{"\x1b[", Ms{0}}, {"a", kAfterThePause}},
             {key(kEscape), key('['), key('a')}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    SequencesCutShort, KeyDecoderCase,
    ::testing::Values(Case{"SplitWithinTheSequenceTimeout",
                           {{"\x1b[1", Ms{0}}, {"~", kWithinTheSequenceTimeout}},
                           {extended(scan::kHome)}},
                      Case{"ParametersDroppedAfterTheTimeout",
                           {{"\x1b[1", Ms{0}}, {"x", kAfterTheSequenceTimeout}},
                           {key('x')}},
                      Case{"KeypadPrefixDroppedAfterTheTimeout",
                           {{"\x1bO1", Ms{0}}, {"x", kAfterTheSequenceTimeout}},
                           {key('x')}},
                      Case{"ConsoleFunctionKeyDroppedAfterTheTimeout",
                           {{"\x1b[[", Ms{0}}, {"x", kAfterTheSequenceTimeout}},
                           {key('x')}},
                      Case{"GraphicsStringDroppedAfterTheTimeout",
                           {{"\x1b_Gi=1", Ms{0}}, {"ab", kAfterTheSequenceTimeout}},
                           {key('a'), key('b')}},
                      Case{"EscEndingACutOffStringIsALoneEsc",
                           {{"\x1b_Gi=1\x1b"}},
                           {key(kEscape)},
                           kAfterTheSequenceTimeout},
                      Case{"NothingDecidedWithinTheSequenceTimeout",
                           {{"\x1b_Gi=1\x1b"}},
                           {},
                           kWithinTheSequenceTimeout}),
    caseName);

// An unknown sequence is skipped up to and including its final byte, so in "\x1b[1;2Da" only the a
// remains; the 300 digits show that length does not end the skipping. A control character inside a
// sequence drops it but still acts itself. Answers keep their leading Esc and their ending, and
// stay in order with the keys around them.
INSTANTIATE_TEST_SUITE_P(
    UnknownAndAnswers, KeyDecoderCase,
    ::testing::Values(Case{"UnknownModifierIsSwallowedWhole", {{"\x1b[1;2Da"}}, {key('a')}},
                      Case{"UnknownTildeKeyIsSwallowedWhole", {{"\x1b[200~b"}}, {key('b')}},
                      Case{"UnknownKeypadKeyIsSwallowedWhole", {{"\x1bOjc"}}, {key('c')}},
                      Case{"LongUnknownSequenceIsSwallowedWhole",
                           {{"\x1b[" + std::string(300, '1') + "zd"}},
                           {key('d')}},
                      Case{"ControlCutsASequenceShort", {{"\x1b[1\r"}}, {key(kReturn)}},
                      Case{"DeviceAttributesAnswer",
                           {{"a\x1b[?62;4cb"}},
                           {key('a'), answer("\x1b[?62;4c"), key('b')}},
                      Case{"CellSizeAnswer", {{"\x1b[6;16;8t"}}, {answer("\x1b[6;16;8t")}},
                      Case{"GraphicsAnswer",
                           {{"\x1b_Gi=31;OK\x1b\\"
                             "e"}},
                           {answer("\x1b_Gi=31;OK\x1b\\"), key('e')}},
                      Case{"AnswerSplitAcrossReads",
                           {{"\x1b[?62;", Ms{0}}, {"4c", kWithinTheSequenceTimeout}},
                           {answer("\x1b[?62;4c")}}),
    caseName);

struct SequenceCase {
    std::string bytes;
    std::uint8_t scanCode;
};

class KeySequence : public ::testing::TestWithParam<SequenceCase> {};

// Expects exactly one input, so stray keys before or after the sequence also fail. The case name
// is left empty because decode does not use it.
TEST_P(KeySequence, IsTheExtendedKey) {
    const std::vector<DecodedInput> decoded = decode(Case{"", {{GetParam().bytes}}, {}});
    EXPECT_EQ(decoded, std::vector{extended(GetParam().scanCode)})
        << ::testing::PrintToString(GetParam().bytes) << " gave " << describe(decoded);
}

// The PC keyboard's scan codes, written out: Up 0x48, Down 0x50, Right 0x4D,
// Left 0x4B, Home 0x47, End 0x4F, Ins 0x52, Del 0x53, PgUp 0x49, PgDn 0x51,
// Ctrl-Left 0x73, Ctrl-Right 0x74, Ctrl-End 0x75, Ctrl-Home 0x77.
// clang-format off
INSTANTIATE_TEST_SUITE_P(BothCursorKeyModes, KeySequence, ::testing::Values(
    SequenceCase{"\x1b[A", 0x48},  SequenceCase{"\x1bOA", 0x48},
    SequenceCase{"\x1b[B", 0x50},  SequenceCase{"\x1bOB", 0x50},
    SequenceCase{"\x1b[C", 0x4D},  SequenceCase{"\x1bOC", 0x4D},
    SequenceCase{"\x1b[D", 0x4B},  SequenceCase{"\x1bOD", 0x4B},
    SequenceCase{"\x1b[H", 0x47},  SequenceCase{"\x1bOH", 0x47},
    SequenceCase{"\x1b[F", 0x4F},  SequenceCase{"\x1bOF", 0x4F}));

// Terminals differ in the numbers they send, so 1 and 7 both mean Home, and 4 and 8 both mean End.
INSTANTIATE_TEST_SUITE_P(EditingKeys, KeySequence, ::testing::Values(
    SequenceCase{"\x1b[1~", 0x47}, SequenceCase{"\x1b[7~", 0x47},
    SequenceCase{"\x1b[4~", 0x4F}, SequenceCase{"\x1b[8~", 0x4F},
    SequenceCase{"\x1b[2~", 0x52}, SequenceCase{"\x1b[3~", 0x53},
    SequenceCase{"\x1b[5~", 0x49}, SequenceCase{"\x1b[6~", 0x51}));

// The 5 after the semicolon is the modifier for Ctrl. The forms with a small letter or a closing ^
// carry Ctrl in their last byte instead.
INSTANTIATE_TEST_SUITE_P(CtrlKeys, KeySequence, ::testing::Values(
    SequenceCase{"\x1b[1;5D", 0x73}, SequenceCase{"\x1bOd", 0x73},
    SequenceCase{"\x1b[1;5C", 0x74}, SequenceCase{"\x1bOc", 0x74},
    SequenceCase{"\x1b[1;5H", 0x77}, SequenceCase{"\x1b[7^", 0x77},
    SequenceCase{"\x1b[1;5F", 0x75}, SequenceCase{"\x1b[8^", 0x75}));

// The scan codes run on from 0x3b for F1 to 0x44 for F10 and then jump to 0x85 and 0x86 for F11
// and F12. The numbers sent have gaps too, with no 16 or 22, so neither can be worked out from the
// other by a fixed offset.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeySequence, ::testing::Values(
    SequenceCase{"\x1bOP", 0x3b},   SequenceCase{"\x1bOQ", 0x3c},   SequenceCase{"\x1bOR", 0x3d},
    SequenceCase{"\x1bOS", 0x3e},   SequenceCase{"\x1b[15~", 0x3f}, SequenceCase{"\x1b[17~", 0x40},
    SequenceCase{"\x1b[18~", 0x41}, SequenceCase{"\x1b[19~", 0x42}, SequenceCase{"\x1b[20~", 0x43},
    SequenceCase{"\x1b[21~", 0x44}, SequenceCase{"\x1b[23~", 0x85}, SequenceCase{"\x1b[24~", 0x86},
    SequenceCase{"\x1b[11~", 0x3b}, SequenceCase{"\x1b[[A", 0x3b},  SequenceCase{"\x1b[[E", 0x3f}));
// clang-format on

TEST(KeyDecoderDeadline, IsSetWhileAnythingWaits) {
    // The deadline is measured from the Esc at 5ms, never from the latest byte. The [ at 6ms
    // leaves it unchanged, and the 1 at 7ms switches to the longer timeout, still counted from
    // 5ms. When the sequence is complete nothing waits and there is no deadline.
    KeyDecoder decoder(Charset::Utf8);
    EXPECT_FALSE(decoder.deadline());
    decoder.feed("\x1b", kStart + 5ms);
    ASSERT_TRUE(decoder.deadline());
    EXPECT_EQ(*decoder.deadline(), kStart + 5ms + KeyDecoder::kEscapeTimeout);
    decoder.feed("[", kStart + 6ms);
    ASSERT_TRUE(decoder.deadline()) << "Esc and [ may be Alt-[";
    EXPECT_EQ(*decoder.deadline(), kStart + 5ms + KeyDecoder::kEscapeTimeout);
    decoder.feed("1", kStart + 7ms);
    ASSERT_TRUE(decoder.deadline());
    EXPECT_EQ(*decoder.deadline(), kStart + 5ms + KeyDecoder::kSequenceTimeout);
    decoder.feed("~", kStart + 8ms);
    EXPECT_FALSE(decoder.deadline()) << "the sequence came whole";
}

TEST(KeyDecoderDeadline, FollowsTheTimeoutPassedIn) {
    // The second argument replaces the default pause for a lone Esc. At 100ms the Esc is still
    // held, and at exactly 200ms it is released, so the limit itself counts as run out.
    KeyDecoder decoder(Charset::Utf8, 200ms);
    EXPECT_TRUE(decoder.feed("\x1b", kStart).empty());
    EXPECT_TRUE(decoder.flush(kStart + 100ms).empty());
    EXPECT_EQ(decoder.flush(kStart + 200ms), std::vector{key(kEscape)});
}

}  // namespace
}  // namespace vyne::host
