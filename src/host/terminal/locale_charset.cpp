#include "host/terminal/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace vyne::host {

namespace {

bool isUtf8Codeset(std::string_view codeset) {
    std::string folded;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return folded == "utf8";
}

// The name of the locale that LC_CTYPE takes from the environment.
std::string_view environmentLocaleName() {
    for (const char* variable : std::array{"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace

Charset charsetOfLocaleName(std::string_view name) {
    // language_TERRITORY.codeset@modifier
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return Charset::Latin1;
    }
    const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    return isUtf8Codeset(codeset) ? Charset::Utf8 : Charset::Latin1;
}

Charset localeCharset() {
    // A locale object of its own leaves the program's global locale alone.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return charsetOfLocaleName(environmentLocaleName());
    }
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset != nullptr && isUtf8Codeset(codeset);
    ::freelocale(locale);
    return utf8 ? Charset::Utf8 : Charset::Latin1;
}

}  // namespace vyne::host
