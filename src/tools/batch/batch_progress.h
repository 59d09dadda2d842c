#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace vyne::tools {

// The one line on standard error for a whole batch: files done of the
// total and the bytes they held. It shows only when enabled (standard
// error is a terminal) and the batch has lasted a second. Reports of
// single files go through it, so that they do not break into the line.
// Safe to use from every thread of the batch.
class BatchProgress {
public:
    BatchProgress(std::string program, std::size_t files, bool enabled);
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    void fileDone(std::uint64_t bytes);
    // Writes one line of report, above the progress line.
    void report(const std::string& line);
    // Takes the progress line away for good and writes the batch's last
    // line, the summary.
    void finish(const std::string& summary);

private:
    using Clock = std::chrono::steady_clock;

    void show();
    void erase();

    std::mutex mutex_;
    std::string program_;
    std::size_t files_;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastShown_;
    std::size_t done_ = 0;
    std::uint64_t bytes_ = 0;
};

}  // namespace vyne::tools
