#include "host/terminal/locale_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace vyne::host {

Charset localeCharset() {
    // A locale object of its own leaves the program's global locale alone.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return Charset::Latin1;
    }
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset != nullptr &&
                      (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0);
    ::freelocale(locale);
    return utf8 ? Charset::Utf8 : Charset::Latin1;
}

}  // namespace vyne::host
