#include "host/terminal/key_sequences.h"

#include <array>

#include "model/scan_codes.h"

namespace vyne::host {

namespace {

struct KeySequence {
    std::string_view bytes;
    Key key;
};

// Both cursor-key modes (CSI and SS3), the xterm, rxvt and Linux-console
// forms of the editing and function keys, and xterm's Ctrl modifier (;5).
// clang-format off
constexpr std::array kSequences{
    KeySequence{"\r",        Key::character(kReturn)},
    KeySequence{"\n",        Key::character(kReturn)},
    KeySequence{"\x7f",      Key::character(kBackspace)},
    KeySequence{"\b",        Key::character(kBackspace)},

    KeySequence{"\x1b[A",    Key::extended(scan::kUp)},
    KeySequence{"\x1bOA",    Key::extended(scan::kUp)},
    KeySequence{"\x1b[B",    Key::extended(scan::kDown)},
    KeySequence{"\x1bOB",    Key::extended(scan::kDown)},
    KeySequence{"\x1b[C",    Key::extended(scan::kRight)},
    KeySequence{"\x1bOC",    Key::extended(scan::kRight)},
    KeySequence{"\x1b[D",    Key::extended(scan::kLeft)},
    KeySequence{"\x1bOD",    Key::extended(scan::kLeft)},

    KeySequence{"\x1b[H",    Key::extended(scan::kHome)},
    KeySequence{"\x1bOH",    Key::extended(scan::kHome)},
    KeySequence{"\x1b[1~",   Key::extended(scan::kHome)},
    KeySequence{"\x1b[7~",   Key::extended(scan::kHome)},
    KeySequence{"\x1b[F",    Key::extended(scan::kEnd)},
    KeySequence{"\x1bOF",    Key::extended(scan::kEnd)},
    KeySequence{"\x1b[4~",   Key::extended(scan::kEnd)},
    KeySequence{"\x1b[8~",   Key::extended(scan::kEnd)},
    KeySequence{"\x1b[2~",   Key::extended(scan::kInsert)},
    KeySequence{"\x1b[3~",   Key::extended(scan::kDelete)},
    KeySequence{"\x1b[5~",   Key::extended(scan::kPageUp)},
    KeySequence{"\x1b[6~",   Key::extended(scan::kPageDown)},

    KeySequence{"\x1b[1;5D", Key::extended(scan::kCtrlLeft)},
    KeySequence{"\x1bOd",    Key::extended(scan::kCtrlLeft)},
    KeySequence{"\x1b[1;5C", Key::extended(scan::kCtrlRight)},
    KeySequence{"\x1bOc",    Key::extended(scan::kCtrlRight)},
    KeySequence{"\x1b[1;5H", Key::extended(scan::kCtrlHome)},
    KeySequence{"\x1b[1;5~", Key::extended(scan::kCtrlHome)},
    KeySequence{"\x1b[7;5~", Key::extended(scan::kCtrlHome)},
    KeySequence{"\x1b[7^",   Key::extended(scan::kCtrlHome)},
    KeySequence{"\x1b[1;5F", Key::extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[4;5~", Key::extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[8;5~", Key::extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[8^",   Key::extended(scan::kCtrlEnd)},
    KeySequence{"\x1b[5;5~", Key::extended(scan::kCtrlPageUp)},
    KeySequence{"\x1b[5^",   Key::extended(scan::kCtrlPageUp)},
    KeySequence{"\x1b[6;5~", Key::extended(scan::kCtrlPageDown)},
    KeySequence{"\x1b[6^",   Key::extended(scan::kCtrlPageDown)},

    KeySequence{"\x1bOP",    Key::extended(scan::kF1)},
    KeySequence{"\x1b[11~",  Key::extended(scan::kF1)},
    KeySequence{"\x1b[[A",   Key::extended(scan::kF1)},
    KeySequence{"\x1bOQ",    Key::extended(scan::kF1 + 1)},
    KeySequence{"\x1b[12~",  Key::extended(scan::kF1 + 1)},
    KeySequence{"\x1b[[B",   Key::extended(scan::kF1 + 1)},
    KeySequence{"\x1bOR",    Key::extended(scan::kF1 + 2)},
    KeySequence{"\x1b[13~",  Key::extended(scan::kF1 + 2)},
    KeySequence{"\x1b[[C",   Key::extended(scan::kF1 + 2)},
    KeySequence{"\x1bOS",    Key::extended(scan::kF1 + 3)},
    KeySequence{"\x1b[14~",  Key::extended(scan::kF1 + 3)},
    KeySequence{"\x1b[[D",   Key::extended(scan::kF1 + 3)},
    KeySequence{"\x1b[15~",  Key::extended(scan::kF1 + 4)},
    KeySequence{"\x1b[[E",   Key::extended(scan::kF1 + 4)},
    KeySequence{"\x1b[17~",  Key::extended(scan::kF1 + 5)},
    KeySequence{"\x1b[18~",  Key::extended(scan::kF1 + 6)},
    KeySequence{"\x1b[19~",  Key::extended(scan::kF1 + 7)},
    KeySequence{"\x1b[20~",  Key::extended(scan::kF1 + 8)},
    KeySequence{"\x1b[21~",  Key::extended(scan::kF10)},
    KeySequence{"\x1b[23~",  Key::extended(scan::kF11)},
    KeySequence{"\x1b[24~",  Key::extended(scan::kF12)},
};
// clang-format on

}  // namespace

std::optional<Key> keyForSequence(std::string_view bytes) {
    for (const KeySequence& sequence : kSequences) {
        if (sequence.bytes == bytes) {
            return sequence.key;
        }
    }
    return std::nullopt;
}

}  // namespace vyne::host
