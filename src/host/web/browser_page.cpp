#include <emscripten.h>

#include <memory>
#include <new>
#include <string>

#include "host/web/page.h"
#include "host/web/page_session.h"
#include "model/cursor_blink.h"

// The page of the browser that the program runs in, through the page's own
// script (site/vyne-page.js). The script keeps what happens on the page as
// events for the program to take, one at a time, front first. Strings cross
// as UTF-8.
// clang-format off
EM_ASYNC_JS(void, vyne_page_ready, (), { await vynePage.ready(); });
EM_ASYNC_JS(void, vyne_page_wait, (), { await vynePage.wait(); });
EM_ASYNC_JS(void, vyne_page_pause, (), { await vynePage.pause(); });
EM_JS(int, vyne_event_kind, (), { return vynePage.eventKind(); });
EM_JS(int, vyne_event_number, (int field), { return vynePage.eventNumber(field); });
EM_JS(int, vyne_event_text_size, (int field), {
    return lengthBytesUTF8(vynePage.eventText(field));
});
EM_JS(void, vyne_event_text_copy, (int field, char* to, int size), {
    stringToUTF8(vynePage.eventText(field), to, size);
});
EM_JS(double, vyne_event_file_size, (int index), { return vynePage.eventFileBytes(index).length; });
EM_JS(void, vyne_event_file_copy, (int index, unsigned char* to), {
    HEAPU8.set(vynePage.eventFileBytes(index), to);
});
EM_JS(void, vyne_event_done, (), { vynePage.eventDone(); });
EM_JS(void, vyne_page_show_rows, (const unsigned char* rgba, int first, int count), {
    vynePage.showRows(HEAPU8.subarray(rgba, rgba + count * 640 * 4), first, count);
});
EM_JS(void, vyne_page_place, (int left, int top, int width, int height), {
    vynePage.place(left, top, width, height);
});
EM_JS(void, vyne_page_show_cursor, (int left, int top, int width, int height, int rgb, int phase), {
    vynePage.showCursor(left, top, width, height, rgb, phase);
});
EM_JS(int, vyne_page_sample_rate, (), { return vynePage.sampleRate(); });
EM_JS(void, vyne_page_play, (const short* samples, int count, int rate), {
    vynePage.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, vyne_page_toggle_full_screen, (), { vynePage.toggleFullScreen(); });
EM_JS(void, vyne_page_offer_download, (const char* name, const unsigned char* bytes, int size), {
    vynePage.offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, vyne_page_show_notice, (const char* text), {
    vynePage.showNotice(UTF8ToString(text));
});
EM_JS(void, vyne_page_show_ended, (const char* report), {
    vynePage.showEnded(UTF8ToString(report));
});
EM_JS(void, vyne_page_show_running, (), { vynePage.showRunning(); });
EM_JS(int, vyne_address_file_size, (), {
    const name = vynePage.addressFile();
    return name === null ? -1 : lengthBytesUTF8(name);
});
EM_JS(void, vyne_address_file_copy, (char* to, int size), {
    stringToUTF8(vynePage.addressFile(), to, size);
});
// clang-format on

namespace vyne::web {

namespace {

// What vyne-page.js numbers its events and their fields.
enum EventKind : int {
    kNoEvent = 0,
    kKey = 1,
    kResize = 2,
    kFiles = 3,
    kSave = 4,
    kStartAgain = 5
};
enum KeyFlag : int { kCtrl = 1, kAlt = 2, kShift = 4, kAltGraph = 8 };
constexpr int kKeyName = 0;
constexpr int kKeyPlace = 1;
constexpr int kKeyFlags = 0;
constexpr int kWidth = 0;
constexpr int kHeight = 1;
constexpr int kFileCount = 0;
constexpr int kDropped = 1;
// The name of file i is text field kFirstFileName + i.
constexpr int kFirstFileName = 2;

// stringToUTF8 writes a NUL after the text, within the size it is given.
std::string eventText(int field) {
    std::string text(static_cast<std::size_t>(vyne_event_text_size(field)) + 1, '\0');
    vyne_event_text_copy(field, text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

PageEvent keyEvent() {
    const int flags = vyne_event_number(kKeyFlags);
    return KeyPressed{BrowserKey{eventText(kKeyName), eventText(kKeyPlace), (flags & kCtrl) != 0,
                                 (flags & kAlt) != 0, (flags & kShift) != 0,
                                 (flags & kAltGraph) != 0}};
}

// The bytes of file i of the event, copied into the program's memory; none
// when it cannot hold that many.
std::optional<std::vector<std::uint8_t>> fileBytes(int index) {
    using Bytes = std::vector<std::uint8_t>;
    const double size = vyne_event_file_size(index);
    if (!(size <= static_cast<double>(Bytes().max_size()))) {
        return std::nullopt;
    }
    try {
        Bytes bytes(static_cast<std::size_t>(size));
        vyne_event_file_copy(index, bytes.data());
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

PageEvent filesEvent() {
    FilesAdded added;
    added.dropped = vyne_event_number(kDropped) != 0;
    const int count = vyne_event_number(kFileCount);
    for (int i = 0; i < count; ++i) {
        added.files.push_back({eventText(kFirstFileName + i), fileBytes(i)});
    }
    return added;
}

// Ends the event at the front, taken or not: one that the program could
// not read is not offered again.
class FrontEventDone {
public:
    FrontEventDone() = default;
    ~FrontEventDone() { vyne_event_done(); }
    FrontEventDone(const FrontEventDone&) = delete;
    FrontEventDone& operator=(const FrontEventDone&) = delete;
};

class BrowserPage final : public Page {
public:
    void showRows(const std::uint8_t* rgba, int firstRow, int rowCount) override {
        vyne_page_show_rows(rgba, firstRow, rowCount);
    }
    void place(const ScreenPlacement& placement) override {
        vyne_page_place(placement.left, placement.top, placement.width, placement.height);
    }

    void showCursor(const std::optional<CursorBox>& cursor) override {
        const int phase = static_cast<int>(CursorBlink::kPhase.count());
        if (!cursor) {
            vyne_page_show_cursor(0, 0, 0, 0, 0, phase);
            return;
        }
        const Rgb rgb = rgbOf(cursor->colour);
        vyne_page_show_cursor(cursor->left, cursor->top, cursor->width, cursor->height,
                              rgb.red << 16 | rgb.green << 8 | rgb.blue, phase);
    }

    int sampleRate() override { return vyne_page_sample_rate(); }
    void play(const std::vector<std::int16_t>& samples, int samplesPerSecond) override {
        vyne_page_play(samples.data(), static_cast<int>(samples.size()), samplesPerSecond);
    }

    std::optional<PageEvent> next() override {
        const int kind = vyne_event_kind();
        if (kind == kNoEvent) {
            return std::nullopt;
        }
        const FrontEventDone done;
        switch (kind) {
            case kKey:
                return keyEvent();
            case kResize:
                return AreaResized{{vyne_event_number(kWidth), vyne_event_number(kHeight)}};
            case kFiles:
                return filesEvent();
            case kSave:
                return SaveAsked{};
            case kStartAgain:
                return StartAgainAsked{};
            default:
                return std::nullopt;
        }
    }
    void wait() override { vyne_page_wait(); }
    void pause() override { vyne_page_pause(); }

    void toggleFullScreen() override { vyne_page_toggle_full_screen(); }
    void offerDownload(std::string_view name, const std::vector<std::uint8_t>& bytes) override {
        vyne_page_offer_download(std::string{name}.c_str(), bytes.data(),
                                 static_cast<int>(bytes.size()));
    }
    void showNotice(std::string_view text) override {
        vyne_page_show_notice(std::string{text}.c_str());
    }
    void showEnded(std::string_view report) override {
        vyne_page_show_ended(std::string{report}.c_str());
    }
    void showRunning() override { vyne_page_show_running(); }
    std::optional<std::string> addressFile() override {
        const int size = vyne_address_file_size();
        if (size < 0) {
            return std::nullopt;
        }
        std::string name(static_cast<std::size_t>(size) + 1, '\0');
        vyne_address_file_copy(name.data(), static_cast<int>(name.size()));
        name.pop_back();
        return name;
    }
};

}  // namespace

std::unique_ptr<PageSession> PageSession::openInBrowser() {
    vyne_page_ready();
    return std::unique_ptr<PageSession>(new PageSession(std::make_unique<BrowserPage>()));
}

}  // namespace vyne::web
