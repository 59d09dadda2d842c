#include "tools/batch/batch_progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/temp_directory.h"
#include "tools/tool_process.h"

namespace vyne::testing {
namespace {

const std::string kEraseLine = "\r\x1b[K";

// The summary is the batch's last line: the progress line is taken away
// before it and not drawn again after it.
TEST(BatchProgress, TheSummaryIsTheLastLine) {
    TempDirectory directory;
    const std::string captured = (directory.path() / "stderr").string();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    std::FILE* const file = std::fopen(captured.c_str(), "w");
    ASSERT_NE(file, nullptr);
    ::dup2(::fileno(file), STDERR_FILENO);
    {
        tools::BatchProgress progress("vyne-render", 2, true);
        // The line appears only once the batch has lasted a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        progress.fileDone(2000000);
        progress.report("b.dat: cannot open");
        progress.finish("1 of 2 files converted, 1 failed");
        progress.fileDone(1000000);
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(file);
    const std::string line = kEraseLine + "vyne-render: 1 of 2 files, 2.0 MB read";
    EXPECT_EQ(readWhole(captured), line + kEraseLine + "vyne-render: b.dat: cannot open\n" + line +
                                       kEraseLine +
                                       "vyne-render: 1 of 2 files converted, 1 failed\n");
}

}  // namespace
}  // namespace vyne::testing
