// A plain terminal host: the grid redrawn in full at each update, the page
// shown cell by cell as its character or as a shade, and a small key map.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <csignal>
#include <cstring>
#include <string>

#include "host/cp437_unicode.h"
#include "host/font8x8.h"
#include "host/scan_codes.h"
#include "host/terminal/terminal_session.h"

namespace vyne::host {

namespace {

volatile std::sig_atomic_t breakRaised = 0;

void onInterrupt(int /*signal*/) { breakRaised = 1; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void writeAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

class SimpleDisplay : public Display {
public:
    void present(const ScreenModel& screen) override {
        std::string out = "\x1b[H";
        for (int row = 1; row <= ScreenModel::kRows; ++row) {
            out += "\x1b[" + std::to_string(row) + ";1H";
            for (int column = 1; column <= ScreenModel::kColumns; ++column) {
                appendUtf8(out, cellCharacter(screen, row, column));
            }
        }
        if (screen.cursorVisible) {
            out += "\x1b[" + std::to_string(screen.cursorRow) + ";" +
                   std::to_string(screen.cursorColumn) + "H\x1b[?25h";
        } else {
            out += "\x1b[?25l";
        }
        writeAll(out);
    }
    void beep() override { writeAll("\a"); }

private:
    static char32_t cellCharacter(const ScreenModel& screen, int row, int column) {
        const std::uint8_t code = screen.cell(row, column);
        if (screen.mode == ScreenMode::Text) {
            return unicodeFor(code);
        }
        const Glyph& glyph = glyphFor(code);
        int lit = 0;
        bool sameAsGlyph = true;
        for (int line = 0; line < kGlyphSize; ++line) {
            const std::uint8_t bits = screen.page.row((row - 1) * kGlyphSize + line)[column - 1];
            sameAsGlyph = sameAsGlyph && bits == glyph[static_cast<std::size_t>(line)];
            lit += std::popcount(bits);
        }
        if (sameAsGlyph) {
            return unicodeFor(code);
        }
        constexpr std::array<char32_t, 5> kShades{U' ', U'\u2591', U'\u2592', U'\u2593', U'\u2588'};
        return kShades[static_cast<std::size_t>((lit * 4 + 63) / 64)];
    }
};

struct KeySequence {
    const char* bytes;
    std::uint8_t scanCode;
};

constexpr std::array<KeySequence, 16> kSequences{{
    {"\x1b[A", scan::kUp},       {"\x1b[B", scan::kDown},     {"\x1b[C", scan::kRight},
    {"\x1b[D", scan::kLeft},     {"\x1b[H", scan::kHome},     {"\x1b[F", scan::kEnd},
    {"\x1b[2~", scan::kInsert},  {"\x1b[3~", scan::kDelete},  {"\x1b[5~", scan::kPageUp},
    {"\x1b[6~", scan::kPageDown}, {"\x1bOA", scan::kUp},      {"\x1bOB", scan::kDown},
    {"\x1bOC", scan::kRight},    {"\x1bOD", scan::kLeft},     {"\x1b[1;5F", scan::kCtrlEnd},
    {"\x1b[4~", scan::kEnd},
}};

class SimpleKeyboard : public Keyboard {
public:
    Key poll() override { return readKey(0); }
    Key wait() override { return readKey(-1); }
    bool takeBreak() override {
        const bool raised = breakRaised != 0;
        breakRaised = 0;
        return raised;
    }

private:
    static bool readByte(char& c, int timeoutMs) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, timeoutMs) <= 0) {
            return false;
        }
        return ::read(STDIN_FILENO, &c, 1) == 1;
    }

    static Key readKey(int timeoutMs) {
        char c = 0;
        if (!readByte(c, timeoutMs)) {
            return {};
        }
        if (c == 127) {
            return Key(1, 8);
        }
        if (c != 27) {
            return Key(1, c);
        }
        std::string sequence(1, c);
        constexpr int kEscapeWaitMs = 50;
        while (readByte(c, kEscapeWaitMs)) {
            sequence += c;
            for (const KeySequence& known : kSequences) {
                if (sequence == known.bytes) {
                    return Key{'\0', static_cast<char>(known.scanCode)};
                }
            }
            if (sequence.size() > 6) {
                break;
            }
        }
        return sequence.size() == 1 ? Key(1, 27) : Key{};
    }
};

class SimpleTerminalSession : public TerminalSession {
public:
    SimpleTerminalSession() {
        ::tcgetattr(STDIN_FILENO, &saved_);
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        ::sigaction(SIGINT, &action, nullptr);
        writeAll("\x1b[?1049h\x1b[?25l\x1b[2J");
    }
    ~SimpleTerminalSession() override {
        writeAll("\x1b[?25h\x1b[?1049l");
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    Display& display() override { return display_; }
    Keyboard& keyboard() override { return keyboard_; }

private:
    termios saved_{};
    SimpleDisplay display_;
    SimpleKeyboard keyboard_;
};

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::open() {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        throw NotATerminal("vyne: standard input and output must be a terminal");
    }
    return std::make_unique<SimpleTerminalSession>();
}

}  // namespace vyne::host
