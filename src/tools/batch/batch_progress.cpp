#include "tools/batch/batch_progress.h"

#include <cstdio>

#include "tools/render/progress_display.h"

namespace vyne::tools {

using progress_display::kEraseLine;
using progress_display::kMegabyte;
using progress_display::kQuietTime;
using progress_display::kRefreshTime;

BatchProgress::BatchProgress(std::string program, std::size_t files, bool enabled)
    : program_(std::move(program)), files_(files), enabled_(enabled), start_(Clock::now()) {}

BatchProgress::~BatchProgress() { erase(); }

void BatchProgress::fileDone(std::uint64_t bytes) {
    const std::lock_guard lock(mutex_);
    ++done_;
    bytes_ += bytes;
    const Clock::time_point now = Clock::now();
    if (!enabled_ || now - start_ < kQuietTime || (shown_ && now - lastShown_ < kRefreshTime)) {
        return;
    }
    lastShown_ = now;
    show();
}

void BatchProgress::report(const std::string& line) {
    const std::lock_guard lock(mutex_);
    const bool wasShown = shown_;
    erase();
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.c_str());
    if (wasShown) {
        show();
    }
    std::fflush(stderr);
}

void BatchProgress::finish(const std::string& summary) {
    const std::lock_guard lock(mutex_);
    erase();
    enabled_ = false;
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), summary.c_str());
    std::fflush(stderr);
}

void BatchProgress::show() {
    std::fprintf(stderr, "%.*s%s: %zu of %zu files, %.1f MB read",
                 static_cast<int>(kEraseLine.size()), kEraseLine.data(), program_.c_str(), done_,
                 files_, static_cast<double>(bytes_) / kMegabyte);
    std::fflush(stderr);
    shown_ = true;
}

void BatchProgress::erase() {
    if (shown_) {
        std::fprintf(stderr, "%.*s", static_cast<int>(kEraseLine.size()), kEraseLine.data());
        shown_ = false;
    }
}

}  // namespace vyne::tools
