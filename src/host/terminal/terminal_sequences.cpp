#include "host/terminal/terminal_sequences.h"

namespace vyne::host {

namespace {
// Colour 16 of the 256 is black in every palette, where colour 0 (40) is
// often a dark grey.
constexpr std::string_view kTextColours{"\x1b[0;37;48;5;16m"};      // light grey on black
constexpr std::string_view kGraphicsColours{"\x1b[0;97;48;5;16m"};  // white on black
// The same two colours swapped by reverse video, so that they match exactly.
constexpr std::string_view kInvertedGraphicsColours{"\x1b[0;97;48;5;16;7m"};
// The same white as the glyphs' (colour 15) behind them too.
constexpr std::string_view kSolidGraphicsColours{"\x1b[0;97;107m"};
constexpr std::string_view kEraseDisplay{"\x1b[2J"};
constexpr char kCursorPositionFinal = 'H';
constexpr char kWindowOperationFinal = 't';
constexpr int kResizeInCharacters = 8;
constexpr char kDcsIntroducer = 'P';
constexpr char kEscape = '\x1b';

void appendParameters(std::string& out, std::initializer_list<int> parameters) {
    bool first = true;
    for (const int parameter : parameters) {
        if (!first) {
            out += ';';
        }
        out += std::to_string(parameter);
        first = false;
    }
}

}  // namespace

std::string csi(std::initializer_list<int> parameters, char final, char marker) {
    std::string out(kCsiIntroducer);
    if (marker != '\0') {
        out += marker;
    }
    appendParameters(out, parameters);
    out += final;
    return out;
}

std::string apc(std::string_view body) {
    std::string out(kApcStart);
    out.reserve(out.size() + body.size() + kStringTerminator.size());
    out += body;
    out += kStringTerminator;
    return out;
}

std::string dcsStart(std::initializer_list<int> parameters, char final) {
    std::string out{kEscape, kDcsIntroducer};
    appendParameters(out, parameters);
    out += final;
    return out;
}

std::string moveTo(int row, int column) { return csi({row, column}, kCursorPositionFinal); }

std::string_view colours(CellStyle style) {
    switch (style) {
        case CellStyle::Text:
            return kTextColours;
        case CellStyle::InvertedGraphics:
            return kInvertedGraphicsColours;
        case CellStyle::SolidGraphics:
            return kSolidGraphicsColours;
        case CellStyle::Graphics:
        case CellStyle::Image:
            break;
    }
    return kGraphicsColours;
}

// Erasing fills with the current background colour.
std::string_view clearScreenSequence() {
    static const std::string sequence = std::string(kTextColours) + std::string(kEraseDisplay);
    return sequence;
}

std::string_view clearToDefaultSequence() {
    static const std::string sequence = std::string(kResetAttributes) + std::string(kEraseDisplay);
    return sequence;
}

std::string resizeWindow(int rows, int columns) {
    return csi({kResizeInCharacters, rows, columns}, kWindowOperationFinal);
}

}  // namespace vyne::host
