#include "tools/batch/batch_render.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>
#include <thread>
#include <vector>

#include "tools/batch/batch_progress.h"
#include "tools/render/render_command.h"

namespace vyne::tools {

namespace {

std::uint64_t sizeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
               ? static_cast<std::uint64_t>(status.st_size)
               : 0;
}

unsigned threadsFor(const RenderOptions& options) {
    const unsigned wanted =
        options.jobs != 0 ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(wanted, options.inputs.size()));
}

}  // namespace

ExitStatus renderBatch(const RenderOptions& options, const std::string& program) {
    std::error_code error;
    std::filesystem::create_directories(options.outputDirectory, error);
    if (error) {
        throw ToolFailure(options.outputDirectory, "cannot create: " + error.message());
    }
    BatchProgress progress(program, options.inputs.size(), ::isatty(STDERR_FILENO) != 0);
    const Warn warn = [&](const std::string& warning) { progress.report("warning: " + warning); };
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failed{0};
    const auto work = [&] {
        for (std::size_t at = next++; at < options.inputs.size(); at = next++) {
            const std::string& input = options.inputs[at];
            ProgressLine quiet(program, false);
            try {
                renderScreens(batchJob(options, input), quiet, warn);
            } catch (const ToolFailure& failure) {
                progress.report(failure.what());
                ++failed;
            } catch (const std::bad_alloc&) {
                progress.report(input + ": out of memory");
                ++failed;
            }
            progress.fileDone(sizeOf(input));
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = threadsFor(options);
    for (unsigned i = 1; i < count; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::size_t total = options.inputs.size();
    progress.finish(std::to_string(total - failed) + " of " + std::to_string(total) +
                    " files converted" +
                    (failed != 0 ? ", " + std::to_string(failed.load()) + " failed" : ""));
    return failed != 0 ? ExitStatus::Failure : ExitStatus::Success;
}

}  // namespace vyne::tools
