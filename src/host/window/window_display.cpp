#include "host/window/window_display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace vyne::host {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr char kEndedTitle[] = "Vyne - ended; press a key to close";

Uint32 mapped(const SDL_PixelFormat* format, ScreenColour colour) {
    const Rgb rgb = rgbOf(colour);
    return SDL_MapRGB(format, rgb.red, rgb.green, rgb.blue);
}

std::array<Uint32, 3> coloursFor(const SDL_PixelFormat* format) {
    return {mapped(format, ScreenColour::Black), mapped(format, ScreenColour::LightGrey),
            mapped(format, ScreenColour::White)};
}

// One screen row as window pixels, each screen pixel kScale of them.
template <int kScale>
void widenRowBy(const ScreenColour* source, const std::array<Uint32, 3>& colours, Uint32* out) {
    for (int x = 0; x < ScreenFrame::kWidth; ++x) {
        const Uint32 colour = colours[static_cast<std::size_t>(source[x])];
        for (int copy = 0; copy < kScale; ++copy) {
            *out++ = colour;
        }
    }
}

// The same at any scale; the usual ones with the scale known to the
// compiler, so that the copies of a pixel are plain stores.
void widenRow(const ScreenColour* source, int scale, const std::array<Uint32, 3>& colours,
              Uint32* out) {
    switch (scale) {
        case 1:
            return widenRowBy<1>(source, colours, out);
        case 2:
            return widenRowBy<2>(source, colours, out);
        case 3:
            return widenRowBy<3>(source, colours, out);
        case 4:
            return widenRowBy<4>(source, colours, out);
        default:
            break;
    }
    for (int x = 0; x < ScreenFrame::kWidth; ++x) {
        out = std::fill_n(out, scale, colours[static_cast<std::size_t>(source[x])]);
    }
}

}  // namespace

WindowDisplay::WindowDisplay(SDL_Window* window, SessionClock clock)
    : window_(window),
      clock_(std::move(clock)),
      base_(std::make_unique<ScreenFrame>()),
      shown_(std::make_unique<ScreenFrame>()),
      next_(std::make_unique<ScreenFrame>()) {
    SDL_SetWindowTitle(window_, kTitle);
}

WindowDisplay::~WindowDisplay() {
    if (shadow_ != nullptr) {
        SDL_FreeSurface(shadow_);
    }
}

void WindowDisplay::present(const ScreenModel& screen) {
    const Clock::time_point now = clock_();
    blink_.follow(screen_ ? &*screen_ : nullptr, screen, now);
    screen_ = screen;
    drawScreen(screen, *base_);
    shownLit_.reset();
    draw(now);
}

void WindowDisplay::beep() { beep_.sound(clock_()); }

void WindowDisplay::tick(Clock::time_point now) {
    beep_.settle(now);
    if (screen_) {
        draw(now);
    }
}

std::optional<WindowDisplay::Clock::time_point> WindowDisplay::nextBlink() const {
    if (!cursorShown()) {
        return std::nullopt;
    }
    return blink_.nextChange(clock_());
}

std::optional<WindowDisplay::Clock::time_point> WindowDisplay::nextTick() const {
    const std::optional<Clock::time_point> blink = nextBlink();
    const std::optional<Clock::time_point> beepEnd = beep_.deadline();
    if (blink && beepEnd) {
        return std::min(*blink, *beepEnd);
    }
    return blink ? blink : beepEnd;
}

void WindowDisplay::redrawAll() {
    allStale_ = true;
    tick(clock_());
}

void WindowDisplay::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    markAllStale();
}

void WindowDisplay::showEnded() { SDL_SetWindowTitle(window_, kEndedTitle); }

bool WindowDisplay::cursorShown() const { return screen_ && screen_->cursorVisible; }

bool WindowDisplay::cursorLit(Clock::time_point now) const {
    return cursorShown() && blink_.lit(now);
}

void WindowDisplay::draw(Clock::time_point now) {
    SDL_Surface* surface = target();
    if (surface == nullptr) {
        return;
    }
    // Between presents only the cursor's blink can change the frame: while
    // it keeps its phase there is nothing to compare or send.
    const bool lit = cursorLit(now);
    if (!allStale_ && shownLit_ == lit) {
        return;
    }
    // A blink changes only the cursor: the rest comes from the screen as
    // drawn at the last present.
    *next_ = *base_;
    if (lit) {
        drawCursor(*screen_, *next_);
    }
    if (allStale_) {
        SDL_FillRect(surface, nullptr, coloursFor(surface->format)[0]);
        drawRows(surface, {0, ScreenFrame::kHeight});
        send(surface, {0, ScreenFrame::kHeight});
        allStale_ = false;
    } else if (const RowSpan rows = changedRows(*shown_, *next_); rows.count > 0) {
        drawRows(surface, rows);
        send(surface, rows);
    }
    std::swap(shown_, next_);
    shownLit_ = lit;
}

SDL_Surface* WindowDisplay::target() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return nullptr;
    }
    const PixelSize size{surface->w, surface->h};
    if (size != surfaceSize_) {
        surfaceSize_ = size;
        placement_ = placeScreen(size);
        line_.assign(static_cast<std::size_t>(placement_.width), 0);
        allStale_ = true;
        if (shadow_ != nullptr) {
            SDL_FreeSurface(shadow_);
            shadow_ = nullptr;
        }
    }
    if (surface->format->BytesPerPixel == kBytesPerPixel) {
        return surface;
    }
    if (shadow_ == nullptr) {
        shadow_ = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                 SDL_PIXELFORMAT_XRGB8888);
    }
    return shadow_;
}

// Each screen row becomes one line of window pixels, each screen pixel scale
// of them side by side, written into the first window row it covers and
// copied to the others; what falls outside the window is left out. No
// window pixel costs a division.
void WindowDisplay::drawRows(SDL_Surface* surface, RowSpan rows) {
    const std::array<Uint32, 3> colours = coloursFor(surface->format);
    const int rowHeight = placement_.height / ScreenFrame::kHeight;
    const int left = std::max(0, placement_.left);
    const int right = std::min(surface->w, placement_.left + placement_.width);
    if (right <= left) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(right - left) * kBytesPerPixel;
    // Where the window cuts the screen off at the sides, the line is made
    // whole beside it and the part that shows copied.
    const bool cut = right - left != placement_.width;
    const std::uint32_t* shown = line_.data() + (left - placement_.left);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    const auto windowRow = [&](int row) {
        return pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch +
               static_cast<std::ptrdiff_t>(left) * kBytesPerPixel;
    };
    for (int y = rows.first; y < rows.first + rows.count; ++y) {
        const int top = placement_.top + y * rowHeight;
        const int first = std::max(0, top);
        const int last = std::min(surface->h, top + rowHeight);
        if (first >= last) {
            continue;
        }
        std::uint8_t* line = windowRow(first);
        if (cut) {
            widenRow(next_->row(y), placement_.scale, colours, line_.data());
            std::memcpy(line, shown, bytes);
        } else {
            widenRow(next_->row(y), placement_.scale, colours, reinterpret_cast<Uint32*>(line));
        }
        for (int row = first + 1; row < last; ++row) {
            std::memcpy(windowRow(row), line, bytes);
        }
    }
}

void WindowDisplay::send(SDL_Surface* surface, RowSpan rows) {
    const int rowHeight = placement_.height / ScreenFrame::kHeight;
    const bool whole = rows.first == 0 && rows.count == ScreenFrame::kHeight;
    SDL_Rect rect{0, 0, surface->w, surface->h};
    if (!whole) {
        const int top = std::max(0, placement_.top + rows.first * rowHeight);
        const int bottom =
            std::min(surface->h, placement_.top + (rows.first + rows.count) * rowHeight);
        rect = {std::max(0, placement_.left), top, std::min(surface->w, placement_.width),
                bottom - top};
    }
    if (surface == shadow_) {
        SDL_Rect copy = rect;
        SDL_BlitSurface(shadow_, &rect, SDL_GetWindowSurface(window_), &copy);
    }
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
}

}  // namespace vyne::host
