#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/web/browser_keys.h"
#include "model/screen_frame.h"
#include "model/screen_scale.h"

namespace vyne::web {

// What the page shows of the screen: a canvas of the screen's 640 x 200
// pixels, scaled by the page.
class PageScreen {
public:
    virtual ~PageScreen() = default;
    // Pixel rows [firstRow, firstRow + rowCount) of the screen, each 640
    // pixels of red, green, blue and alpha bytes.
    virtual void showRows(const std::uint8_t* rgba, int firstRow, int rowCount) = 0;
    // Where the screen goes in the page's screen area, in device pixels.
    virtual void place(const ScreenPlacement& placement) = 0;
    // The underline cursor over the screen's pixels, lit at once and then
    // blinking in phases of CursorBlink::kPhase; none hides it.
    virtual void showCursor(const std::optional<CursorBox>& cursor) = 0;
};

// The page's sound.
class PageSound {
public:
    virtual ~PageSound() = default;
    // The rate the page plays samples at; 0 when it has no sound.
    virtual int sampleRate() = 0;
    // Plays signed 16-bit mono samples without waiting for them, stopping
    // what still sounds.
    virtual void play(const std::vector<std::int16_t>& samples, int samplesPerSecond) = 0;
};

// A file put into the page: its own name and its bytes, none when the
// program's memory could not hold them.
struct PageFile {
    std::string name;
    std::optional<std::vector<std::uint8_t>> bytes;
    bool operator==(const PageFile&) const = default;
};

// What happens on the page.
struct KeyPressed {
    BrowserKey key;
};
// The screen area is now this size, in device pixels.
struct AreaResized {
    PixelSize area;
};
// Files chosen with the file buttons, or dropped on the page.
struct FilesAdded {
    std::vector<PageFile> files;
    bool dropped = false;
};
struct SaveAsked {};
struct StartAgainAsked {};
using PageEvent = std::variant<KeyPressed, AreaResized, FilesAdded, SaveAsked, StartAgainAsked>;

class PageEvents {
public:
    virtual ~PageEvents() = default;
    // The oldest event not yet taken; none when none waits.
    virtual std::optional<PageEvent> next() = 0;
    // Gives the page the time until an event happens, the program shown as
    // waiting meanwhile.
    virtual void wait() = 0;
    // Gives the page a moment, as short as it allows, to show what the
    // canvas holds and to keep what happens; the program is still at work.
    virtual void pause() = 0;
};

// What the page does for the program besides its screen and sound.
class PageControls {
public:
    virtual ~PageControls() = default;
    virtual void toggleFullScreen() = 0;
    // Offers the bytes to the person as a file to keep, under the name.
    virtual void offerDownload(std::string_view name, const std::vector<std::uint8_t>& bytes) = 0;
    // A short message beside the screen (UTF-8).
    virtual void showNotice(std::string_view text) = 0;
    // The program has ended, with the report shown on the screen (UTF-8,
    // empty after a normal end): the page offers to start again.
    virtual void showEnded(std::string_view report) = 0;
    virtual void showRunning() = 0;
    // The file the page's address names (#file=NAME), if any.
    virtual std::optional<std::string> addressFile() = 0;
};

// The page the viewer runs in.
class Page : public PageScreen, public PageSound, public PageEvents, public PageControls {};

}  // namespace vyne::web
