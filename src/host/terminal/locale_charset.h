#pragma once

namespace vyne::host {

// How characters travel between Vyne and the terminal: UTF-8, or one byte a
// character (typed characters read as Latin-1, output in plain ASCII).
enum class Charset { Utf8, Latin1 };

// The character set of the user's locale (LC_CTYPE from the environment).
Charset localeCharset();

}  // namespace vyne::host
