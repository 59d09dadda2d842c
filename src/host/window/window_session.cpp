#include "host/window/window_session.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "host/window/window_display.h"
#include "host/window/window_event_pump.h"
#include "host/window/x11_sent_event_errors.h"

namespace vyne::host {

namespace {

constexpr char kCannotOpen[] = "vyne: cannot open a window: ";
constexpr char kSoundDevices[] = "/dev/snd";
constexpr char kSoundServers[] = "pulseaudio";
constexpr std::array<std::string_view, 3> kOwnPixelDrivers{"x11", "offscreen", "dummy"};
constexpr char kNoDesktop[] = "neither DISPLAY nor WAYLAND_DISPLAY names a desktop";

// The desktop drivers, in SDL's own order of preference, each tried only
// when its variable names a display.
struct DesktopDriver {
    const char* name;
    const char* variable;
};
constexpr std::array kDesktopDrivers{DesktopDriver{"x11", "DISPLAY"},
                                     DesktopDriver{"wayland", "WAYLAND_DISPLAY"}};
constexpr std::string_view kWaylandDriver{"wayland"};
// While a picture is drawn, the window is shown and its events taken at
// most once a frame of a 60 Hz screen.
constexpr auto kFrame = framePeriod(60);

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

void setHint(const char* name, const std::string& value) {
    if (!value.empty()) {
        SDL_SetHint(name, value.c_str());
    }
}

// SDL's video with the hints set first, quit at the end.
class SdlVideo {
public:
    explicit SdlVideo(const WindowOptions& options) {
        // SIGINT, SIGTERM and SIGHUP keep their own effects instead of
        // becoming a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A viewer left open lets the screen saver start as it would.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        setHint(SDL_HINT_VIDEODRIVER, options.videoDriver);
        setHint(SDL_HINT_AUDIODRIVER, options.audioDriver);
        if (options.audioDriver.empty() && std::getenv("SDL_AUDIODRIVER") == nullptr &&
            !std::filesystem::exists(kSoundDevices)) {
            // Without sound cards ALSA would only print its complaints on
            // standard error; a sound server can still play elsewhere.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, kSoundServers);
        }
        if (!options.videoDriver.empty() || isSet(std::getenv("SDL_VIDEODRIVER"))) {
            // A driver named by the user or a test is taken as it is.
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                throw WindowUnavailable(kCannotOpen + std::string(SDL_GetError()));
            }
        } else {
            startDesktopDriver();
        }
        // Where the driver has window pixels of its own (X11 sends them as
        // rectangles through shared memory) they are used, not a texture
        // uploaded whole; the others (Wayland) keep SDL's texture.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (std::find(kOwnPixelDrivers.begin(), kOwnPixelDrivers.end(), driver) !=
            kOwnPixelDrivers.end()) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    // The handler of the errors of sent events is set back only after SDL has
    // quit: its last wake-up may meet the window gone as it does.
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    // Set before SDL starts, so that SDL's own handler, and what it sets
    // back as it quits, is this one.
    X11SentEventErrors sentEventErrors_;

    // Left to itself SDL would fall back on its offscreen driver when no
    // desktop answers, and the program would wait in a window nobody sees:
    // only a desktop's driver, named to SDL, will do.
    static void startDesktopDriver() {
        std::string reasons;
        for (const DesktopDriver& driver : kDesktopDrivers) {
            const char* display = std::getenv(driver.variable);
            if (!isSet(display)) {
                continue;
            }
            if (!reasons.empty()) {
                reasons += "; ";
            }
            reasons += std::string(driver.name) + " on " + display + ": ";
            // A Wayland display that is not a path is a socket in
            // XDG_RUNTIME_DIR: without it libwayland could only complain on
            // standard error.
            if (driver.name == kWaylandDriver && *display != '/' &&
                !isSet(std::getenv("XDG_RUNTIME_DIR"))) {
                reasons += "XDG_RUNTIME_DIR is not set";
                continue;
            }
            // Above an empty SDL_VIDEODRIVER, which SDL would prefer.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.name, SDL_HINT_OVERRIDE);
            if (SDL_Init(SDL_INIT_VIDEO) == 0) {
                return;
            }
            reasons += SDL_GetError();
        }
        SDL_Quit();
        throw WindowUnavailable(kCannotOpen + (reasons.empty() ? kNoDesktop : reasons));
    }
};

// The display's area less its panels; none where SDL cannot tell it.
std::optional<DesktopRect> usableArea() {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
        return std::nullopt;
    }
    return DesktopRect{area.x, area.y, area.w, area.h};
}

// Once the window manager has put its frame around the window (its borders
// are known only then, from a property of the window that SDL reads with
// the events), the scale is chosen again so that the frame fits too.
void fitFrame(SDL_Window* window, const DesktopRect& usable) {
    SDL_PumpEvents();
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) == 0) {
        const DesktopRect framed = openingWindow(usable, borders);
        SDL_SetWindowSize(window, framed.width, framed.height);
        SDL_SetWindowPosition(window, framed.x, framed.y);
    }
}

// A size given is taken as it is, centred; otherwise the window opens at the
// largest scale that fits the usable area, its frame too.
SDL_Window* createWindow(const WindowOptions& options) {
    const std::optional<DesktopRect> usable = options.size ? std::nullopt : usableArea();
    PixelSize size = options.size.value_or(windowSizeAt(1));
    if (usable) {
        const DesktopRect unframed = openingWindow(*usable, {});
        size = {unframed.width, unframed.height};
    }
    SDL_Window* window =
        SDL_CreateWindow(WindowDisplay::kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        throw WindowUnavailable(kCannotOpen + std::string(SDL_GetError()));
    }
    const PixelSize smallest = windowSizeAt(1);
    SDL_SetWindowMinimumSize(window, smallest.width, smallest.height);
    if (usable) {
        fitFrame(window, *usable);
    }
    return window;
}

class LiveWindowSession final : public WindowSession {
public:
    explicit LiveWindowSession(const WindowOptions& options)
        : video_(options),
          window_(createWindow(options)),
          clock_(options.clock ? options.clock : SessionClock(std::chrono::steady_clock::now)) {}
    ~LiveWindowSession() override {
        paced_.reset();
        keyboard_.reset();
        pump_.reset();
        display_.reset();
        SDL_DestroyWindow(window_);
    }
    LiveWindowSession(const LiveWindowSession&) = delete;
    LiveWindowSession& operator=(const LiveWindowSession&) = delete;

    Display& display() override { return *paced_; }
    Keyboard& keyboard() override { return *keyboard_; }
    WindowDisplay& windowDisplay() override { return *display_; }

    void holdEnded() override {
        display_->showEnded();
        try {
            // A break alone does not close it; a key does.
            while (keyboard_->wait().none()) {
                keyboard_->takeBreak();
            }
        } catch (const WindowClosed&) {
            // Closed by the user: as good as a key.
        }
    }

private:
    SdlVideo video_;
    SDL_Window* window_;
    SessionClock clock_;
    std::unique_ptr<WindowDisplay> display_ = std::make_unique<WindowDisplay>(window_, clock_);
    KeyQueue keys_;
    std::unique_ptr<WindowEventPump> pump_ = std::make_unique<WindowEventPump>(*display_, keys_);
    std::unique_ptr<PumpedKeyboard> keyboard_ = std::make_unique<PumpedKeyboard>(*pump_, keys_);
    std::unique_ptr<PacedDisplay> paced_ =
        std::make_unique<PacedDisplay>(*display_, *pump_, kFrame, clock_);
};

}  // namespace

bool WindowSession::desktopAvailable() {
    return std::any_of(
        kDesktopDrivers.begin(), kDesktopDrivers.end(),
        [](const DesktopDriver& driver) { return isSet(std::getenv(driver.variable)); });
}

std::unique_ptr<WindowSession> WindowSession::open(const WindowOptions& options) {
    return std::make_unique<LiveWindowSession>(options);
}

}  // namespace vyne::host
