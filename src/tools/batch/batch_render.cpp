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

unsigned threadsFor(const RenderOptions& options) {
    const unsigned wanted =
        options.jobs != 0 ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(wanted, options.inputs.size()));
}

// The inputs, which no output of the batch may replace, with their sizes.
std::vector<std::uint64_t> protectInputs(const RenderOptions& options, OutputNames& names) {
    std::vector<std::uint64_t> sizes;
    sizes.reserve(options.inputs.size());
    for (const std::string& input : options.inputs) {
        struct stat status {};
        const bool found = ::stat(input.c_str(), &status) == 0;
        if (found) {
            names.protectInput(quotedName(input), status);
        }
        sizes.push_back(
            found && S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0);
    }
    return sizes;
}

}  // namespace

ExitStatus renderBatch(const RenderOptions& options, const std::string& program) {
    std::error_code error;
    const bool made = std::filesystem::create_directories(options.outputDirectory, error);
    if (error) {
        throw ToolFailure(quotedName(options.outputDirectory), "cannot create: " + error.message());
    }
    // The directory's names are read once, before any file is written:
    // the outputs whose names are not there are made without a look of
    // their own.
    OutputNames names;
    if (made) {
        names.directoryMade(options.outputDirectory);
    } else {
        names.listDirectory(options.outputDirectory);
    }
    const std::vector<std::uint64_t> sizes = protectInputs(options, names);
    BatchProgress progress(program, options.inputs.size(), ::isatty(STDERR_FILENO) != 0);
    const Warn warn = [&](const std::string& warning) { progress.report("warning: " + warning); };
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failed{0};
    const auto work = [&] {
        for (std::size_t at = next++; at < options.inputs.size(); at = next++) {
            const std::string& input = options.inputs[at];
            ProgressLine quiet(program, false);
            try {
                renderScreens(batchJob(options, input), names, quiet, warn);
            } catch (const ToolFailure& failure) {
                progress.report(failure.what());
                ++failed;
            } catch (const std::bad_alloc&) {
                progress.report(quotedName(input) + ": out of memory");
                ++failed;
            }
            progress.fileDone(sizes[at]);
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
