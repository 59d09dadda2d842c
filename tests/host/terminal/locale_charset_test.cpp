/*
 * Pins how the character set follows from a locale: first from a name passed in, then from LC_ALL
 * as localeCharset() finds it in the environment.
 */
#include "host/terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/scoped_variable.h"

namespace vyne::host {
namespace {

TEST(LocaleCharset, ALocaleNameSaysUtf8ByItsCodesetOnly) {
    // A modifier after @ does not count: sr_RS.UTF-8@latin is UTF-8, while fr_FR@euro names no
    // codeset and falls back to Latin1, as eucJP does.
    const std::vector<std::pair<std::string, Charset>> cases{
        {"en_US.UTF-8", Charset::Utf8},    {"de_DE.utf8", Charset::Utf8},
        {"C.UTF-8", Charset::Utf8},        {"sr_RS.UTF-8@latin", Charset::Utf8},
        {"en_US", Charset::Latin1},        {"C", Charset::Latin1},
        {"POSIX", Charset::Latin1},        {"de_DE.ISO-8859-1", Charset::Latin1},
        {"ja_JP.eucJP", Charset::Latin1},  {"", Charset::Latin1},
        {"en_US.UTF-16", Charset::Latin1}, {"fr_FR@euro", Charset::Latin1},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(charsetOfLocaleName(name), expected) << name;
    }
}

using testing::ScopedVariable;

TEST(LocaleCharset, AUtf8LocaleThatIsNotInstalledIsStillUtf8) {
    // LC_ALL outranks LC_CTYPE and LANG, so the machine's own settings cannot decide the result.
    const ScopedVariable all("LC_ALL", "xx_YY.UTF-8");
    EXPECT_EQ(localeCharset(), Charset::Utf8);
}

TEST(LocaleCharset, TheCLocaleIsOneByteACharacter) {
    const ScopedVariable all("LC_ALL", "C");
    EXPECT_EQ(localeCharset(), Charset::Latin1);
}

}  // namespace
}  // namespace vyne::host
