// The peer of the window's present: a bare SDL program that writes the same
// frames the plain way, straight from a page of bits into the window's own
// pixels: each page row becomes one line of window pixels, each looked up
// by dividing its place by the scale, copied to the rows it covers, and the
// whole shown with SDL_UpdateWindowSurface. Prints the milliseconds of each
// frame, one a line.
//
//   window_peer WIDTH HEIGHT SCALE FRAMES   (on the desktop DISPLAY names)
#include <SDL.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPageWidth = 640;
constexpr int kPageHeight = 200;
using Page = std::bitset<static_cast<std::size_t>(kPageWidth) * kPageHeight>;

// The frames window_bench shows: alternate columns lit, shifted by one on
// every other page.
Page stripedPage(int shift) {
    Page page;
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = (y + shift) % 2; x < kPageWidth; x += 2) {
            page.set(static_cast<std::size_t>(y) * kPageWidth + static_cast<std::size_t>(x));
        }
    }
    return page;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: window_peer WIDTH HEIGHT SCALE FRAMES\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int scale = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    // The window's own pixels, sent as they are, as the viewer sends them on X11.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "window_peer: no 32-bit window surface: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const Uint32 white = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
    const std::vector<Page> pages{stripedPage(0), stripedPage(1)};
    std::vector<Uint32> line(static_cast<std::size_t>(width));
    for (int frame = 0; frame <= frames; ++frame) {
        SDL_PumpEvents();
        const Page& page = pages[static_cast<std::size_t>(frame % 2)];
        const auto start = Clock::now();
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        for (int pageY = 0; pageY < kPageHeight; ++pageY) {
            for (int x = 0; x < width; ++x) {
                const int pageX = x / scale;
                const bool lit =
                    pageX < kPageWidth && page[static_cast<std::size_t>(pageY) * kPageWidth +
                                               static_cast<std::size_t>(pageX)];
                line[static_cast<std::size_t>(x)] = lit ? white : black;
            }
            for (int y = pageY * 2 * scale; y < (pageY + 1) * 2 * scale && y < height; ++y) {
                std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch, line.data(),
                            line.size() * sizeof(Uint32));
            }
        }
        SDL_UpdateWindowSurface(window);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The first frame sets the window up; it is not counted.
        if (frame > 0) {
            std::printf("%.4f\n", ms);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
