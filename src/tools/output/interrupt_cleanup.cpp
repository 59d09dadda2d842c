#include "tools/output/interrupt_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <random>

namespace vyne::tools::interrupt_cleanup {

namespace {

constexpr std::array<int, 4> kInterrupts{SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// More than the files that the largest batch has open at once.
constexpr std::size_t kSlots = 1024;
// A temporary file's name: short and of one length, so that it fits in its
// directory whatever the length of the name it is to take.
constexpr std::string_view kTemporaryPrefix = ".vyne-";
constexpr int kSuffixLength = 6;
constexpr int kCreateTries = 100;
constexpr mode_t kPrivateMode = 0600;
// Holds a slot while its file is being created; removing it does nothing.
constexpr const char* kClaimed = "";
constexpr std::string_view kSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The names the handler removes. A thread changes them, and creates,
// renames and removes their files, only inside a ChangeSection, which the
// handler waits for; once the handler has begun, no section begins.
std::array<std::atomic<const char*>, kSlots> names{};
std::atomic<int> changing{0};
std::atomic<bool> ending{false};

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kInterrupts) {
        sigaddset(&set, signal);
    }
    return set;
}

[[noreturn]] void waitForTheEnd() {
    for (;;) {
        ::pause();
    }
}

class ChangeSection {
public:
    ChangeSection() {
        const sigset_t set = interruptSet();
        ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
        changing.fetch_add(1);
        if (ending.load()) {
            changing.fetch_sub(1);
            waitForTheEnd();
        }
    }
    ~ChangeSection() {
        changing.fetch_sub(1);
        ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    ChangeSection(const ChangeSection&) = delete;
    ChangeSection& operator=(const ChangeSection&) = delete;

private:
    sigset_t saved_{};
};

void onInterrupt(int signal) {
    if (ending.exchange(true)) {
        // Another thread is removing the files and ends the program.
        waitForTheEnd();
    }
    while (changing.load() != 0) {
    }
    for (const std::atomic<const char*>& name : names) {
        if (const char* const path = name.load(); path != nullptr) {
            ::unlink(path);
        }
    }
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::raise(signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    waitForTheEnd();
}

std::string randomName() {
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
    std::string name(kTemporaryPrefix);
    for (int i = 0; i < kSuffixLength; ++i) {
        name += kSuffixLetters[pick(random)];
    }
    return name;
}

// The directory part of a name, with its slash; empty for a bare name.
std::string directoryOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    action.sa_mask = interruptSet();
    for (const int signal : kInterrupts) {
        struct sigaction old {};
        ::sigaction(signal, nullptr, &old);
        // A signal ignored when the tool started stays ignored, as
        // nohup wants.
        if (old.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

TemporaryFile::TemporaryFile(const std::string& besideName) {
    const ChangeSection section;
    for (slot_ = 0; slot_ < static_cast<int>(kSlots); ++slot_) {
        const char* empty = nullptr;
        if (names[static_cast<std::size_t>(slot_)].compare_exchange_strong(empty, kClaimed)) {
            break;
        }
    }
    if (slot_ == static_cast<int>(kSlots)) {
        slot_ = -1;
        error_ = EMFILE;
        return;
    }
    const std::string directory = directoryOf(besideName);
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        name_ = directory + randomName();
        descriptor_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode);
        if (descriptor_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (descriptor_ < 0) {
        error_ = errno;
        forget();
        return;
    }
    names[static_cast<std::size_t>(slot_)].store(name_.c_str());
}

TemporaryFile::~TemporaryFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    if (slot_ >= 0) {
        const ChangeSection section;
        ::unlink(name_.c_str());
        forget();
    }
}

int TemporaryFile::releaseDescriptor() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

int TemporaryFile::renameTo(const std::string& target) {
    const ChangeSection section;
    if (::rename(name_.c_str(), target.c_str()) != 0) {
        return errno;
    }
    forget();
    return 0;
}

void TemporaryFile::forget() {
    names[static_cast<std::size_t>(slot_)].store(nullptr);
    slot_ = -1;
}

}  // namespace vyne::tools::interrupt_cleanup
