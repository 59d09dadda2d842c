// Arbitrary SDL events at the window's event pump (key presses of any key
// code and modifiers, text of any bytes, window events, a close), in groups
// that are each taken whole: every key is a character or an extended key
// with a scan code the PC has, never more keys come than presses and
// characters went in, text that follows text gives its printable ASCII
// characters as they are, and the pump throws WindowClosed exactly when
// a close or quit came. SDL runs on its offscreen video and dummy audio
// drivers: no display is needed.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/event_pump.h"
#include "host/key_queue.h"
#include "host/window/window_display.h"
#include "host/window/window_event_pump.h"
#include "host/window/window_session.h"
#include "model/scan_codes.h"

namespace {

using vyne::Key;

// Key codes worth reaching often: the keys the window maps, their
// neighbours, and codes past any key.
constexpr std::array<SDL_Keycode, 40> kKeys{
    SDLK_a,
    SDLK_q,
    SDLK_x,
    SDLK_z,
    SDLK_0,
    SDLK_9,
    SDLK_MINUS,
    SDLK_EQUALS,
    SDLK_SPACE,
    SDLK_RETURN,
    SDLK_KP_ENTER,
    SDLK_BACKSPACE,
    SDLK_ESCAPE,
    SDLK_TAB,
    SDLK_UP,
    SDLK_DOWN,
    SDLK_LEFT,
    SDLK_RIGHT,
    SDLK_HOME,
    SDLK_END,
    SDLK_PAGEUP,
    SDLK_PAGEDOWN,
    SDLK_INSERT,
    SDLK_DELETE,
    SDLK_F1,
    SDLK_F10,
    SDLK_F11,
    SDLK_F12,
    SDLK_PAUSE,
    SDLK_LCTRL,
    SDLK_RALT,
    SDLK_MODE,
    SDLK_CAPSLOCK,
    SDLK_KP_1,
    SDLK_BACKQUOTE,
    SDLK_DELETE + 1,
    0,
    -1,
    0x7F,
    SDLK_SCANCODE_MASK | 0x1FF,
};
constexpr std::array<std::uint16_t, 10> kModifiers{
    KMOD_NONE,
    KMOD_LCTRL,
    KMOD_RCTRL,
    KMOD_LALT,
    KMOD_RALT,
    KMOD_MODE,
    KMOD_LSHIFT,
    KMOD_RALT | KMOD_LCTRL,
    KMOD_RALT | KMOD_MODE,
    KMOD_LALT | KMOD_LCTRL,
};

// Every scan code an extended key from the window may have.
std::set<std::uint8_t> knownScanCodes() {
    namespace scan = vyne::scan;
    std::set<std::uint8_t> codes{
        scan::kF11,          scan::kF12,      scan::kHome,      scan::kUp,        scan::kPageUp,
        scan::kLeft,         scan::kRight,    scan::kEnd,       scan::kDown,      scan::kPageDown,
        scan::kInsert,       scan::kDelete,   scan::kCtrlLeft,  scan::kCtrlRight, scan::kCtrlEnd,
        scan::kCtrlPageDown, scan::kCtrlHome, scan::kCtrlPageUp};
    for (int f = 0; f < 10; ++f) {
        codes.insert(static_cast<std::uint8_t>(scan::kF1 + f));
    }
    for (const std::uint8_t code : scan::kAltLetter) {
        codes.insert(code);
    }
    for (std::size_t i = 0; i < scan::kAltTopRowKeys.size(); ++i) {
        codes.insert(static_cast<std::uint8_t>(scan::kAltTopRowFirst + i));
    }
    return codes;
}

vyne::host::WindowSession& session() {
    static const std::unique_ptr<vyne::host::WindowSession> open = [] {
        return vyne::host::WindowSession::open({"offscreen", "dummy", vyne::PixelSize{640, 400}});
    }();
    return *open;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One group of events, pushed and then drained.
struct Group {
    std::vector<SDL_Event> events;
    int presses = 0;
    int characters = 0;
    bool closes = false;
    // The printable ASCII that text following text in the group must give,
    // and whether all the group's keys come from such text.
    std::string plainText;
    bool onlyPlainText = true;
};

bool printableAscii(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text < 0x20 || *text > 0x7E) {
            return false;
        }
    }
    return true;
}

Group readGroup(Input& input) {
    Group group;
    const int count = 1 + input.byte() % 8;
    bool afterText = false;
    for (int i = 0; i < count && !input.done(); ++i) {
        SDL_Event event{};
        const std::uint8_t kind = input.byte();
        switch (kind % 5) {
            case 0:
            case 1: {
                event.type = SDL_KEYDOWN;
                event.key.state = SDL_PRESSED;
                const std::uint8_t pick = input.byte();
                event.key.keysym.sym = pick < 0xF0 ? kKeys[pick % kKeys.size()]
                                                   : static_cast<SDL_Keycode>(input.word());
                const std::uint8_t mod = input.byte();
                event.key.keysym.mod = mod < 0xF0 ? kModifiers[mod % kModifiers.size()]
                                                  : static_cast<std::uint16_t>(input.word());
                ++group.presses;
                group.onlyPlainText = false;
                afterText = false;
                break;
            }
            case 2: {
                event.type = SDL_TEXTINPUT;
                const std::size_t length =
                    std::min<std::size_t>(input.byte() % 16, sizeof(event.text.text) - 1);
                for (std::size_t c = 0; c < length; ++c) {
                    event.text.text[c] = static_cast<char>(input.byte());
                }
                const std::size_t used = std::strlen(event.text.text);
                group.characters += static_cast<int>(used);
                const bool plain = printableAscii(event.text.text);
                if (afterText && plain) {
                    group.plainText += event.text.text;
                } else if (used > 0) {
                    group.onlyPlainText = false;
                }
                afterText = true;
                break;
            }
            case 3: {
                event.type = SDL_WINDOWEVENT;
                const std::uint8_t which = input.byte();
                event.window.event = static_cast<std::uint8_t>(
                    which % 4 == 0   ? SDL_WINDOWEVENT_EXPOSED
                    : which % 4 == 1 ? SDL_WINDOWEVENT_SIZE_CHANGED
                    : which % 4 == 2
                        ? SDL_WINDOWEVENT_FOCUS_LOST
                        : (which == 0xFF ? SDL_WINDOWEVENT_CLOSE : SDL_WINDOWEVENT_MOVED));
                group.closes = group.closes || event.window.event == SDL_WINDOWEVENT_CLOSE;
                break;
            }
            default:
                if (kind == 0xFF) {
                    event.type = SDL_QUIT;
                    group.closes = true;
                } else {
                    event.type = SDL_KEYUP;
                    event.key.keysym.sym = kKeys[input.byte() % kKeys.size()];
                }
                break;
        }
        group.events.push_back(event);
    }
    return group;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::uint8_t> scanCodes = knownScanCodes();
    vyne::host::WindowSession& window = session();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    vyne::host::KeyQueue queue;
    vyne::host::WindowEventPump pump(window.windowDisplay(), queue);
    vyne::host::PumpedKeyboard keyboard(pump, queue);
    Input input(data, size);
    while (!input.done()) {
        Group group = readGroup(input);
        for (SDL_Event& event : group.events) {
            if (SDL_PushEvent(&event) < 0) {
                std::abort();
            }
        }
        std::vector<Key> keys;
        bool closed = false;
        try {
            for (Key key = keyboard.poll(); !key.none(); key = keyboard.poll()) {
                keys.push_back(key);
            }
        } catch (const vyne::host::WindowClosed&) {
            closed = true;
        }
        if (closed != group.closes) {
            std::abort();
        }
        if (static_cast<int>(keys.size()) > group.presses + group.characters) {
            std::abort();
        }
        for (const Key key : keys) {
            if (!key.isCharacter() && !(key.isExtended() && scanCodes.contains(key.scanCode()))) {
                std::abort();
            }
        }
        if (group.onlyPlainText && !closed) {
            // The group's first text may follow an Alt press of the group
            // before and be dropped; the rest is its characters.
            std::string got;
            for (const Key key : keys) {
                got += static_cast<char>(key.code());
            }
            if (!got.ends_with(group.plainText)) {
                std::abort();
            }
        }
        if (closed) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            break;
        }
        keyboard.takeBreak();
    }
    return 0;
}
