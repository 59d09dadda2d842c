#include "tools/output/interrupt_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <random>
#include <string_view>

namespace vyne::tools::interrupt_cleanup {

namespace {

// Every signal below the real-time ones whose default action ends the
// program; the real-time ones, which all do, are added at install().
constexpr std::array kEndingSignals{
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,
};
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
// The sections of this thread: a fault of the thread's own inside one
// (SIGSEGV, SIGBUS) must not wait for itself.
thread_local int sectionsHere = 0;
// The signals handled, blocked inside a ChangeSection; set by install().
sigset_t handled;

[[noreturn]] void waitForTheEnd() {
    for (;;) {
        ::pause();
    }
}

class ChangeSection {
public:
    ChangeSection() {
        ::pthread_sigmask(SIG_BLOCK, &handled, &saved_);
        changing.fetch_add(1);
        ++sectionsHere;
        if (ending.load()) {
            --sectionsHere;
            changing.fetch_sub(1);
            waitForTheEnd();
        }
    }
    ~ChangeSection() {
        --sectionsHere;
        changing.fetch_sub(1);
        ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    ChangeSection(const ChangeSection&) = delete;
    ChangeSection& operator=(const ChangeSection&) = delete;

private:
    sigset_t saved_{};
};

// Whether path names one of the temporary files: its last part is the
// prefix and the suffix's letters. Held to by the handler, so that a name
// that memory gone wrong has changed is not removed.
bool isTemporaryName(const char* path) {
    const char* base = path;
    for (const char* at = path; *at != '\0'; ++at) {
        if (*at == '/') {
            base = at + 1;
        }
    }
    std::size_t length = 0;
    while (base[length] != '\0') {
        ++length;
    }
    if (length != kTemporaryPrefix.size() + kSuffixLength) {
        return false;
    }
    for (std::size_t i = 0; i < kTemporaryPrefix.size(); ++i) {
        if (base[i] != kTemporaryPrefix[i]) {
            return false;
        }
    }
    return true;
}

void onEndingSignal(int signal) {
    if (ending.exchange(true)) {
        // Another thread is removing the files and ends the program.
        waitForTheEnd();
    }
    while (changing.load() != sectionsHere) {
    }
    for (const std::atomic<const char*>& name : names) {
        if (const char* const path = name.load(); path != nullptr && isTemporaryName(path)) {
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

// Looked at before it is set: a signal that the start would let through
// for a moment could end a run that nohup protects.
void addHandled(int signal, const struct sigaction& action) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0) {
        return;
    }
    if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL) {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&handled, signal);
    }
}

}  // namespace

void install() {
    sigemptyset(&handled);
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    // Every other ending signal waits while one is handled.
    sigfillset(&action.sa_mask);
    for (const int signal : kEndingSignals) {
        addHandled(signal, action);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        addHandled(signal, action);
    }
}

bool TemporaryFile::claimSlot() {
    for (slot_ = 0; slot_ < static_cast<int>(kSlots); ++slot_) {
        const char* empty = nullptr;
        if (names[static_cast<std::size_t>(slot_)].compare_exchange_strong(empty, kClaimed)) {
            return true;
        }
    }
    slot_ = -1;
    error_ = EMFILE;
    return false;
}

TemporaryFile::TemporaryFile(const std::string& besideName) {
    const ChangeSection section;
    if (!claimSlot()) {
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

TemporaryFile::TemporaryFile(const std::string& besideName, int unnamed) {
    const ChangeSection section;
    if (!claimSlot()) {
        return;
    }
    const std::string directory = directoryOf(besideName);
    const std::string from = "/proc/self/fd/" + std::to_string(unnamed);
    int linked = -1;
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        name_ = directory + randomName();
        linked = ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW);
        if (linked == 0 || errno != EEXIST) {
            break;
        }
    }
    if (linked != 0) {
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
