#include "model/key.h"

#include <gtest/gtest.h>

#include <string>

namespace vyne {
namespace {

// A key and the text the key poll gives for it: empty for none, one
// character, or code 0 and the scan code for an extended key.
TEST(Key, IsTheKeyPollsTextAndBack) {
    struct Case {
        const char* name;
        std::string text;
        bool none;
        bool extended;
        int code;
        int scanCode;
    };
    const Case cases[] = {
        {"no key", "", true, false, 0, 0},
        {"a letter", "a", false, false, 'a', 0},
        {"Esc", "\x1b", false, false, 27, 0},
        {"a code above 127", "\x82", false, false, 0x82, 0},
        {"Left", std::string{'\0', '\x4b'}, false, true, 0, 0x4B},
        {"an extended key whose scan code is 27", std::string{'\0', '\x1b'}, false, true, 0, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Key key = Key::fromText(c.text);
        EXPECT_EQ(key.none(), c.none);
        EXPECT_EQ(key.isExtended(), c.extended);
        EXPECT_EQ(key.isCharacter(), !c.none && !c.extended);
        EXPECT_EQ(key.code(), c.code);
        EXPECT_EQ(key.scanCode(), c.scanCode);
        EXPECT_EQ(key.text(), c.text);
    }
}

TEST(Key, IsACharacterOnlyForThatCharactersKey) {
    EXPECT_TRUE(Key::character(27).is(27));
    EXPECT_FALSE(Key::extended(27).is(27));
    EXPECT_FALSE(Key{}.is(0));
    EXPECT_FALSE(Key::character('a').is('A'));
    EXPECT_NE(Key::character(0x4B), Key::extended(0x4B));
}

}  // namespace
}  // namespace vyne
