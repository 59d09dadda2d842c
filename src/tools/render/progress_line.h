#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vyne::tools {

// One line on standard error that tells how far a long run has got: the
// bytes read of the total and the screens done. It appears only when it is
// enabled (standard error is a terminal) and the run has lasted a second,
// and it is erased again at the end.
class ProgressLine {
public:
    ProgressLine(std::string program, bool enabled);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Starts a pass over the input; screensDone says what is done with the
    // screens ("counted", "written"; empty for a pass that only reads), and
    // screensKnown how many there are, when that is known (0 when not).
    void startPass(std::string_view screensDone, std::uint64_t screensKnown = 0);

    void bytesRead(std::uint64_t read, std::uint64_t total) {
        if (read != read_) {
            read_ = read;
            total_ = total;
            refresh();
        }
    }
    void screensDone(std::uint64_t screens) {
        screens_ = screens;
        refresh();
    }

private:
    using Clock = std::chrono::steady_clock;

    void refresh();
    void erase();

    std::string program_;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastShown_;
    std::string screensDone_;
    std::uint64_t read_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t screens_ = 0;
    std::uint64_t screensKnown_ = 0;
};

}  // namespace vyne::tools
