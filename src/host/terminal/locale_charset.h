#pragma once

#include <string_view>

namespace vyne::host {

// How characters travel between Vyne and the terminal: UTF-8, or one byte a
// character (typed characters read as Latin-1, output in plain ASCII).
enum class Charset { Utf8, Latin1 };

// The character set of the user's locale (LC_CTYPE from the environment).
Charset localeCharset();

// The character set a locale's name says, for a locale the system does not
// have installed ("en_US.UTF-8" where only C.UTF-8 exists): UTF-8 where the
// name's codeset is UTF-8, one byte a character otherwise.
Charset charsetOfLocaleName(std::string_view name);

}  // namespace vyne::host
