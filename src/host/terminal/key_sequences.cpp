#include "host/terminal/key_sequences.h"

#include <array>

#include "model/scan_codes.h"

namespace vyne::host {

namespace {

struct KeyCode {
    bool extended;
    std::uint8_t code;
};

constexpr KeyCode character(char code) { return {false, static_cast<std::uint8_t>(code)}; }
constexpr KeyCode extended(std::uint8_t scanCode) { return {true, scanCode}; }

struct KeySequence {
    std::string_view bytes;
    KeyCode key;
};

// Both cursor-key modes (CSI and SS3), the xterm, rxvt and Linux-console
// forms of the editing and function keys, and xterm's Ctrl modifier (;5).
// clang-format off
constexpr std::array kSequences{
    KeySequence{"\r",        character(kReturn)},
    KeySequence{"\n",        character(kReturn)},
    KeySequence{"\x7f",      character(kBackspace)},
    KeySequence{"\b",        character(kBackspace)},

    KeySequence{"\x1b[A",    extended(scan::kUp)},
    KeySequence{"\x1bOA",    extended(scan::kUp)},
    KeySequence{"\x1b[B",    extended(scan::kDown)},
    KeySequence{"\x1bOB",    extended(scan::kDown)},
    KeySequence{"\x1b[C",    extended(scan::kRight)},
    KeySequence{"\x1bOC",    extended(scan::kRight)},
    KeySequence{"\x1b[D",    extended(scan::kLeft)},
    KeySequence{"\x1bOD",    extended(scan::kLeft)},

    KeySequence{"\x1b[H",    extended(scan::kHome)},
    KeySequence{"\x1bOH",    extended(scan::kHome)},
    KeySequence{"\x1b[1~",   extended(scan::kHome)},
    KeySequence{"\x1b[7~",   extended(scan::kHome)},
    KeySequence{"\x1b[F",    extended(scan::kEnd)},
    KeySequence{"\x1bOF",    extended(scan::kEnd)},
    KeySequence{"\x1b[4~",   extended(scan::kEnd)},
    KeySequence{"\x1b[8~",   extended(scan::kEnd)},
    KeySequence{"\x1b[2~",   extended(scan::kInsert)},
    KeySequence{"\x1b[3~",   extended(scan::kDelete)},
    KeySequence{"\x1b[5~",   extended(scan::kPageUp)},
    KeySequence{"\x1b[6~",   extended(scan::kPageDown)},

    KeySequence{"\x1b[1;5D", extended(scan::kCtrlLeft)},
    KeySequence{"\x1bOd",    extended(scan::kCtrlLeft)},
    KeySequence{"\x1b[1;5C", extended(scan::kCtrlRight)},
    KeySequence{"\x1bOc",    extended(scan::kCtrlRight)},
    KeySequence{"\x1b[1;5H", extended(scan::kCtrlHome)},
    KeySequence{"\x1b[1;5~", extended(scan::kCtrlHome)},
    KeySequence{"\x1b[7;5~", extended(scan::kCtrlHome)},
    KeySequence{"\x1b[7^",   extended(scan::kCtrlHome)},
    KeySequence{"\x1b[1;5F", extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[4;5~", extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[8;5~", extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[8^",   extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[5;5~", extended(scan::kCtrlPageUp)},
    KeySequence{"\x1b[5^",   extended(scan::kCtrlPageUp)},
    KeySequence{"\x1b[6;5~", extended(scan::kCtrlPageDown)},
    KeySequence{"\x1b[6^",   extended(scan::kCtrlPageDown)},

    KeySequence{"\x1bOP",    extended(scan::kF1)},
    KeySequence{"\x1b[11~",  extended(scan::kF1)},
    KeySequence{"\x1b[[A",   extended(scan::kF1)},
    KeySequence{"\x1bOQ",    extended(scan::kF1 + 1)},
    KeySequence{"\x1b[12~",  extended(scan::kF1 + 1)},
    KeySequence{"\x1b[[B",   extended(scan::kF1 + 1)},
    KeySequence{"\x1bOR",    extended(scan::kF1 + 2)},
    KeySequence{"\x1b[13~",  extended(scan::kF1 + 2)},
    KeySequence{"\x1b[[C",   extended(scan::kF1 + 2)},
    KeySequence{"\x1bOS",    extended(scan::kF1 + 3)},
    KeySequence{"\x1b[14~",  extended(scan::kF1 + 3)},
    KeySequence{"\x1b[[D",   extended(scan::kF1 + 3)},
    KeySequence{"\x1b[15~",  extended(scan::kF1 + 4)},
    KeySequence{"\x1b[[E",   extended(scan::kF1 + 4)},
    KeySequence{"\x1b[17~",  extended(scan::kF1 + 5)},
    KeySequence{"\x1b[18~",  extended(scan::kF1 + 6)},
    KeySequence{"\x1b[19~",  extended(scan::kF1 + 7)},
    KeySequence{"\x1b[20~",  extended(scan::kF1 + 8)},
    KeySequence{"\x1b[21~",  extended(scan::kF10)},
    KeySequence{"\x1b[23~",  extended(scan::kF11)},
    KeySequence{"\x1b[24~",  extended(scan::kF12)},
};
// clang-format on

Key keyOf(KeyCode code) {
    return code.extended ? Key::extended(code.code) : Key::character(code.code);
}

}  // namespace

std::optional<Key> keyForSequence(std::string_view bytes) {
    for (const KeySequence& sequence : kSequences) {
        if (sequence.bytes == bytes) {
            return keyOf(sequence.key);
        }
    }
    return std::nullopt;
}

}  // namespace vyne::host
