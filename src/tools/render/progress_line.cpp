#include "tools/render/progress_line.h"

#include <cstdio>

#include "tools/render/progress_display.h"

namespace vyne::tools {

using progress_display::kEraseLine;
using progress_display::kMegabyte;
using progress_display::kQuietTime;
using progress_display::kRefreshTime;

ProgressLine::ProgressLine(std::string program, bool enabled)
    : program_(std::move(program)), enabled_(enabled), start_(Clock::now()) {}

ProgressLine::~ProgressLine() { erase(); }

void ProgressLine::startPass(std::string_view screensDone, std::uint64_t screensKnown) {
    screensDone_ = screensDone;
    screensKnown_ = screensKnown;
    read_ = 0;
    screens_ = 0;
}

void ProgressLine::refresh() {
    if (!enabled_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - start_ < kQuietTime || (shown_ && now - lastShown_ < kRefreshTime)) {
        return;
    }
    lastShown_ = now;
    shown_ = true;
    const double read = static_cast<double>(read_) / kMegabyte;
    std::fprintf(stderr, "%.*s%s: ", static_cast<int>(kEraseLine.size()), kEraseLine.data(),
                 program_.c_str());
    if (total_ != 0) {
        std::fprintf(stderr, "%.1f of %.1f MB read", read, static_cast<double>(total_) / kMegabyte);
    } else {
        std::fprintf(stderr, "%.1f MB read", read);
    }
    if (!screensDone_.empty()) {
        std::fprintf(stderr, ", %llu", static_cast<unsigned long long>(screens_));
        if (screensKnown_ != 0) {
            std::fprintf(stderr, " of %llu", static_cast<unsigned long long>(screensKnown_));
        }
        std::fprintf(stderr, " screens %s", screensDone_.c_str());
    }
    std::fflush(stderr);
}

void ProgressLine::erase() {
    if (shown_) {
        std::fprintf(stderr, "%.*s", static_cast<int>(kEraseLine.size()), kEraseLine.data());
        std::fflush(stderr);
        shown_ = false;
    }
}

}  // namespace vyne::tools
