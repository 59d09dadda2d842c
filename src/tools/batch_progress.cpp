#include "tools/batch_progress.h"

#include <cstdio>

namespace vyne::tools {

namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRefreshTime = std::chrono::milliseconds(250);
constexpr double kMegabyte = 1e6;
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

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

void BatchProgress::show() {
    std::fprintf(stderr, "%s%s: %zu of %zu files, %.1f MB read", kEraseLine, program_.c_str(),
                 done_, files_, static_cast<double>(bytes_) / kMegabyte);
    std::fflush(stderr);
    shown_ = true;
}

void BatchProgress::erase() {
    if (shown_) {
        std::fputs(kEraseLine, stderr);
        shown_ = false;
    }
}

}  // namespace vyne::tools
