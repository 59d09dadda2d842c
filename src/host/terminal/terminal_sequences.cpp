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

}  // namespace vyne::host
