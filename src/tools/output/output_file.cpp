#include "tools/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kModeBits = 07777;
// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
constexpr std::size_t kCopyBytes = 1 << 16;

// The mode that an ordinary new file would get under the current umask;
// the temporary file alone would be private to the owner.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

// Where the output goes: the name, or the file that a chain of symbolic
// links there leads to (the last link may lead nowhere yet); with the mode
// of the regular file it replaces, or that of a new file.
struct Target {
    std::string path;
    mode_t mode;
};

Target targetOf(const std::string& name) {
    std::string path = name;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            return {path, S_ISREG(status.st_mode) ? status.st_mode & kModeBits : newFileMode()};
        }
        std::array<char, 4096> text{};
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (length <= 0) {
            break;
        }
        std::string next(text.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (next.front() != '/' && slash != std::string::npos) {
            next.insert(0, path, 0, slash + 1);
        }
        path = next;
    }
    return {path, newFileMode()};
}

// Whether the name, its links followed, is something there other than a
// regular file: a device, a FIFO, a pipe or terminal named under /dev or
// /proc. Such a thing is written into as it is, never replaced.
bool namesSomethingElse(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

bool OutputFile::canGoBack(const std::string& name) {
    return name != kStandardOutput && !namesSomethingElse(name);
}

OutputFile::OutputFile(std::string name) : name_(std::move(name)) {
    if (name_ == kStandardOutput) {
        route_ = Route::StandardOutput;
        displayName_ = "standard output";
        stream_ = stdout;
        return;
    }
    displayName_ = name_;
    if (namesSomethingElse(name_)) {
        openInPlace();
        return;
    }
    const Target target = targetOf(name_);
    target_ = target.path;
    temporary_ = std::make_unique<interrupt_cleanup::TemporaryFile>(target_);
    if (temporary_->descriptor() < 0) {
        throw ToolFailure(displayName_,
                          std::string("cannot create: ") + std::strerror(temporary_->error()));
    }
    ::fchmod(temporary_->descriptor(), target.mode);
    stream_ = ::fdopen(temporary_->descriptor(), "w+b");
    if (stream_ == nullptr) {
        throw ToolFailure(displayName_, "cannot create: " + systemReason());
    }
    temporary_->releaseDescriptor();
    useLargeBuffer();
}

// Opened as it is, with no temporary file: renaming one over a device
// would put a regular file in its place.
void OutputFile::openInPlace() {
    route_ = Route::InPlace;
    const int descriptor = ::open(name_.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw ToolFailure(displayName_, "cannot create: " + systemReason());
    }
    stream_ = ::fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        const std::string reason = systemReason();
        ::close(descriptor);
        throw ToolFailure(displayName_, "cannot create: " + reason);
    }
    useLargeBuffer();
}

// Whole screens are written at a time: a buffer of many of them keeps the
// system calls few.
void OutputFile::useLargeBuffer() {
    constexpr std::size_t kBufferBytes = 1 << 20;
    // Left unset: only the part that is written to is ever touched.
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    std::setvbuf(stream_, buffer_.get(), _IOFBF, kBufferBytes);
}

OutputFile::~OutputFile() {
    if (!committed_) {
        discard();
    }
}

void OutputFile::discard() {
    if (gathered_) {
        std::fclose(stream_);
        stream_ = direct_;
        gathered_ = false;
    }
    if (route_ == Route::StandardOutput) {
        std::fflush(stream_);
        return;
    }
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    // The temporary file goes with temporary_.
}

std::FILE* OutputFile::seekableStream() {
    if (route_ != Route::Replacement && !gathered_) {
        std::fflush(stream_);
        direct_ = stream_;
        stream_ = std::tmpfile();
        if (stream_ == nullptr) {
            stream_ = direct_;
            throw ToolFailure(displayName_, "cannot create a temporary file: " + systemReason());
        }
        gathered_ = true;
    }
    return stream_;
}

std::optional<std::string> OutputFile::pathForWholeWrite() const {
    if (route_ != Route::Replacement) {
        return std::nullopt;
    }
    std::string path = "/proc/self/fd/" + std::to_string(::fileno(stream_));
    if (::access(path.c_str(), W_OK) != 0) {
        return std::nullopt;
    }
    return path;
}

void OutputFile::write(const void* bytes, std::size_t count) {
    if (count != 0 && std::fwrite(bytes, 1, count, stream_) != count) {
        throw ToolFailure(displayName_, "write failed: " + systemReason());
    }
}

void OutputFile::rewrite(long offset, const void* bytes, std::size_t count) {
    if (std::fseek(stream_, offset, SEEK_SET) != 0) {
        throw ToolFailure(displayName_, "write failed: " + systemReason());
    }
    write(bytes, count);
    if (std::fseek(stream_, 0, SEEK_END) != 0) {
        throw ToolFailure(displayName_, "write failed: " + systemReason());
    }
}

void OutputFile::copyGatheredOutput() {
    std::FILE* const gathered = stream_;
    stream_ = direct_;
    if (std::fseek(gathered, 0, SEEK_SET) != 0) {
        std::fclose(gathered);
        throw ToolFailure(displayName_, "write failed: " + systemReason());
    }
    gathered_ = false;
    std::array<char, kCopyBytes> bytes{};
    for (;;) {
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), gathered);
        if (got == 0) {
            break;
        }
        if (std::fwrite(bytes.data(), 1, got, stream_) != got) {
            std::fclose(gathered);
            throw ToolFailure(displayName_, "write failed: " + systemReason());
        }
    }
    std::fclose(gathered);
}

// On a failure the temporary file is left for the destructor to remove.
void OutputFile::commit() {
    if (gathered_) {
        copyGatheredOutput();
    }
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const std::string flushReason = flushed ? std::string() : systemReason();
    if (route_ == Route::StandardOutput) {
        if (!flushed) {
            throw ToolFailure(displayName_, "write failed: " + flushReason);
        }
        committed_ = true;
        return;
    }
    std::FILE* const stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0 && flushed) {
        throw ToolFailure(displayName_, "write failed: " + systemReason());
    }
    if (!flushed) {
        throw ToolFailure(displayName_, "write failed: " + flushReason);
    }
    if (route_ == Route::InPlace) {
        committed_ = true;
        return;
    }
    if (const int error = temporary_->renameTo(target_); error != 0) {
        throw ToolFailure(displayName_, std::string("cannot create: ") + std::strerror(error));
    }
    committed_ = true;
}

}  // namespace vyne::tools
