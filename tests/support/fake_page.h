#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/web/page.h"

namespace vyne::testing {

// A page in memory: it keeps what the program shows and asks, and hands out
// events a test has queued, batch by batch: each wait lets the next batch
// happen. A wait with no batch left is a fault of the test.
class FakePage : public web::Page {
public:
    struct Rows {
        int first;
        int count;
    };

    // The canvas: 640 x 200 pixels of red, green, blue and alpha.
    std::vector<std::uint8_t> canvas =
        std::vector<std::uint8_t>(static_cast<std::size_t>(640) * 200 * 4);
    std::vector<Rows> shownRows;
    std::vector<ScreenPlacement> placements;
    std::vector<std::optional<CursorBox>> cursors;
    int rate = 48000;
    std::vector<std::size_t> played;
    int waits = 0;
    // The moments given while the program works, and the rows shown by
    // each one's start.
    int pauses = 0;
    std::vector<std::size_t> rowsShownAtPause;
    std::deque<std::vector<web::PageEvent>> batches;
    std::deque<web::PageEvent> events;
    int fullScreenToggles = 0;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> downloads;
    std::vector<std::string> notices;
    std::vector<std::string> endings;
    int runningShown = 0;
    std::optional<std::string> address;

    // Events that have happened before the program next looks.
    void happen(std::vector<web::PageEvent> batch) {
        events.insert(events.end(), batch.begin(), batch.end());
    }
    // Events that happen during the program's next wait.
    void thenWhileWaiting(std::vector<web::PageEvent> batch) {
        batches.push_back(std::move(batch));
    }

    void showRows(const std::uint8_t* rgba, int firstRow, int rowCount) override {
        shownRows.push_back({firstRow, rowCount});
        std::copy(rgba, rgba + static_cast<std::ptrdiff_t>(rowCount) * 640 * 4,
                  canvas.begin() + static_cast<std::ptrdiff_t>(firstRow) * 640 * 4);
    }
    void place(const ScreenPlacement& placement) override { placements.push_back(placement); }
    void showCursor(const std::optional<CursorBox>& cursor) override { cursors.push_back(cursor); }
    int sampleRate() override { return rate; }
    void play(const std::vector<std::int16_t>& samples, int) override {
        played.push_back(samples.size());
    }
    std::optional<web::PageEvent> next() override {
        if (events.empty()) {
            return std::nullopt;
        }
        web::PageEvent event = std::move(events.front());
        events.pop_front();
        return event;
    }
    void wait() override {
        ++waits;
        if (batches.empty()) {
            throw std::logic_error("the program waits for an event that the test never sends");
        }
        happen(std::move(batches.front()));
        batches.pop_front();
    }
    void pause() override {
        ++pauses;
        rowsShownAtPause.push_back(shownRows.size());
    }
    void toggleFullScreen() override { ++fullScreenToggles; }
    void offerDownload(std::string_view name, const std::vector<std::uint8_t>& bytes) override {
        downloads.emplace_back(std::string{name}, bytes);
    }
    void showNotice(std::string_view text) override { notices.emplace_back(text); }
    void showEnded(std::string_view report) override { endings.emplace_back(report); }
    void showRunning() override { ++runningShown; }
    std::optional<std::string> addressFile() override { return address; }

    // The colour of a canvas pixel as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const {
        const std::size_t at =
            (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
        return static_cast<std::uint32_t>(canvas[at] << 16 | canvas[at + 1] << 8 | canvas[at + 2]);
    }
};

inline web::PageEvent pressed(const char* key, const char* code = "", bool ctrl = false) {
    return web::KeyPressed{{key, code, ctrl}};
}

}  // namespace vyne::testing
