#include "host/terminal/terminal_sequences.h"

namespace vyne::host {

namespace {
constexpr std::string_view kTextColours{"\x1b[0;37;40m"};      // light grey on black
constexpr std::string_view kGraphicsColours{"\x1b[0;97;40m"};  // white on black
}  // namespace

std::string moveTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

std::string_view colours(CellStyle style) {
    return style == CellStyle::Text ? kTextColours : kGraphicsColours;
}

std::string resizeWindow(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(columns) + 't';
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

}  // namespace vyne::host
