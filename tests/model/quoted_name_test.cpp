#include "model/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vyne {
namespace {

// A word as a message shows it: quoted, on one line, every byte of it
// readable and nothing in it that a terminal acts on.
TEST(QuotedName, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string word;
        std::string shown;
    };
    for (const Case& c : {
             Case{"", "''"},
             Case{"CHART.DAT", "'CHART.DAT'"},
             Case{"a b", "'a b'"},
             Case{"line\nbreak\ttab\rreturn", "'line\\nbreak\\ttab\\rreturn'"},
             Case{"it's \\", "'it\\'s \\\\'"},
             Case{"\x1b[2J", "'\\x1b[2J'"},
             Case{std::string("nul\0", 4), "'nul\\x00'"},
             Case{"\x7f", "'\\x7f'"},
             Case{"\x1f~", "'\\x1f~'"},
             // UTF-8 stays, but for the C1 controls (CSI, U+009B, is C2 9B)
             // and bytes that are not well-formed UTF-8: a stray
             // continuation, a cut sequence, an overlong form, a surrogate.
             Case{"caf\xc3\xa9 \xe2\x96\x88", "'caf\xc3\xa9 \xe2\x96\x88'"},
             Case{"\xc2\x9b", "'\\xc2\\x9b'"},
             Case{"\xc2\x80", "'\\xc2\\x80'"},
             Case{"\xc2\x9f", "'\\xc2\\x9f'"},
             Case{"\xc2\xa0", "'\xc2\xa0'"},
             Case{"\x80", "'\\x80'"},
             Case{"\xe2\x96", "'\\xe2\\x96'"},
             Case{"\xc0\xaf", "'\\xc0\\xaf'"},
             Case{"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
             Case{"\xed\xbf\xbf", "'\\xed\\xbf\\xbf'"},
             Case{"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
             // The last code point there is, U+10FFFF, and those next to the
             // surrogates, U+D7FF and U+E000, stay.
             Case{"\xf4\x8f\xbf\xbf \xed\x9f\xbf \xee\x80\x80",
                  "'\xf4\x8f\xbf\xbf \xed\x9f\xbf \xee\x80\x80'"},
         }) {
        EXPECT_EQ(quotedName(c.word), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace vyne
