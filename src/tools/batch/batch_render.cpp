#include "tools/batch/batch_render.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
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

// What the batch's threads find of the inputs before any of them writes: a
// file's status, looked at by whichever thread takes it.
struct InputLooks {
    explicit InputLooks(std::size_t count) : statuses(count), found(count, 0) {}

    std::vector<struct stat> statuses;
    // A byte each, so that threads setting neighbours do not share one.
    std::vector<unsigned char> found;
    std::atomic<std::size_t> next{0};

    void lookAtSome(const std::vector<std::string>& inputs) {
        for (std::size_t at = next++; at < inputs.size(); at = next++) {
            found[at] = ::stat(inputs[at].c_str(), &statuses[at]) == 0 ? 1 : 0;
        }
    }
    std::uint64_t sizeOf(std::size_t at) const {
        return found[at] != 0 && S_ISREG(statuses[at].st_mode)
                   ? static_cast<std::uint64_t>(statuses[at].st_size)
                   : 0;
    }
};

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
    // Every input is protected before any output is written: the threads
    // look at the inputs first, and the last of them to finish hands them
    // to names.
    const unsigned count = threadsFor(options);
    InputLooks looks(options.inputs.size());
    const auto protect = [&]() noexcept {
        for (std::size_t at = 0; at < options.inputs.size(); ++at) {
            if (looks.found[at] != 0) {
                names.protectInput(quotedName(options.inputs[at]), looks.statuses[at]);
            }
        }
    };
    std::barrier inputsProtected(static_cast<std::ptrdiff_t>(count), protect);
    BatchProgress progress(program, options.inputs.size(), ::isatty(STDERR_FILENO) != 0);
    const Warn warn = [&](const std::string& warning) { progress.report("warning: " + warning); };
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failed{0};
    const auto work = [&] {
        looks.lookAtSome(options.inputs);
        inputsProtected.arrive_and_wait();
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
            progress.fileDone(looks.sizeOf(at));
        }
    };
    std::vector<std::thread> threads;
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
