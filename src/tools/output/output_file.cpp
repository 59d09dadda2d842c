#include "tools/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "host/program_entry.h"
#include "tools/common/name_destination.h"
#include "tools/common/standard_streams.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kModeBits = 07777;
constexpr std::size_t kCopyBytes = 1 << 16;
constexpr std::string_view kProcDescriptors = "/proc/self/fd/";

mode_t readUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Read once, before any thread: umask cannot be read without being set.
const mode_t kUmask = readUmask();

// The mode that an ordinary new file gets under the umask; the temporary
// file alone would be private to the owner.
mode_t newFileMode() { return kNewFileMode & ~kUmask; }

// Whether /proc shows this process's descriptors: an unnamed file is given
// its name through them.
bool descriptorsShown() {
    static const bool shown = ::access("/proc/self/fd", X_OK) == 0;
    return shown;
}

}  // namespace

OutputFile::OutputFile(std::string name, const OutputNames& names) : name_(std::move(name)) {
    if (name_ == kStandardOutput) {
        refuseClosedStream(STDOUT_FILENO);
        route_ = Route::StandardOutput;
        displayName_ = shownName(name_, STDOUT_FILENO);
        struct stat status {};
        if (::fstat(STDOUT_FILENO, &status) == 0) {
            names.refuseInput(status, displayName_);
        }
        stream_ = stdout;
        return;
    }
    displayName_ = quotedName(name_);
    if (names.knownAbsent(name_)) {
        replace(name_, nullptr);
        return;
    }
    const Destination destination = destinationOf(name_);
    switch (destination.kind) {
        case Destination::Kind::Nothing:
            replace(destination.path, nullptr);
            return;
        case Destination::Kind::Regular:
            names.refuseInput(destination.status, displayName_);
            replace(destination.path, &destination.status);
            return;
        case Destination::Kind::Descriptor: {
            refuseClosedStream(destination.descriptor);
            struct stat status {};
            if (::fstat(destination.descriptor, &status) != 0) {
                fail("cannot create", errno);
            }
            names.refuseInput(status, displayName_);
            openDescriptor(destination.descriptor);
            return;
        }
        case Destination::Kind::Other:
            names.refuseInput(destination.status, displayName_);
            openInPlace();
            return;
        case Destination::Kind::TooManyLinks:
            fail("cannot create", ELOOP);
    }
}

void OutputFile::fail(const std::string& what, int error) const {
    throw ToolFailure(displayName_, what + ": " + systemReason(error));
}

// A new file is made unnamed in its directory, where the file system
// allows, and needs no name until it is whole; a file that is there is
// replaced by a temporary file of its mode.
void OutputFile::replace(const std::string& target, const struct stat* existing) {
    target_ = target;
    int descriptor = -1;
    if (existing == nullptr && descriptorsShown()) {
        const std::string directory = directoryPartOf(target_);
        unnamed_.reset(::open(directory.empty() ? "." : directory.c_str(),
                              O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode));
        if (unnamed_.get() < 0 && errno != EOPNOTSUPP && errno != EISDIR) {
            fail("cannot create", errno);
        }
        if (unnamed_.get() >= 0) {
            descriptor = ::fcntl(unnamed_.get(), F_DUPFD_CLOEXEC, 0);
            if (descriptor < 0) {
                fail("cannot create", errno);
            }
        }
    }
    if (descriptor < 0) {
        temporary_ = std::make_unique<interrupt_cleanup::TemporaryFile>(target_);
        if (temporary_->descriptor() < 0) {
            fail("cannot create", temporary_->error());
        }
        ::fchmod(temporary_->descriptor(),
                 existing != nullptr ? existing->st_mode & kModeBits : newFileMode());
        descriptor = temporary_->descriptor();
    }
    stream_ = ::fdopen(descriptor, "w+b");
    if (stream_ == nullptr) {
        fail("cannot create", errno);
    }
    if (temporary_ != nullptr) {
        temporary_->releaseDescriptor();
    }
    useLargeBuffer();
}

// Written through a descriptor of its own that shares the open file with
// the one named, so that the offset and the append mode are that one's.
void OutputFile::openDescriptor(int descriptor) {
    if (descriptor == STDOUT_FILENO) {
        route_ = Route::StandardOutput;
        stream_ = stdout;
        return;
    }
    route_ = Route::Descriptor;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        fail("write failed", EBADF);
    }
    const int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        fail("cannot create", errno);
    }
    stream_ = ::fdopen(own, "wb");
    if (stream_ == nullptr) {
        const int error = errno;
        ::close(own);
        fail("cannot create", error);
    }
    useLargeBuffer();
}

// Opened as it is, with no temporary file: renaming one over a device
// would put a regular file in its place.
void OutputFile::openInPlace() {
    route_ = Route::InPlace;
    const int descriptor = ::open(name_.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        fail("cannot create", errno);
    }
    stream_ = ::fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        const int error = errno;
        ::close(descriptor);
        fail("cannot create", error);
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

OutputFile::OwnedDescriptor::~OwnedDescriptor() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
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
    // An unnamed file goes with its descriptor, a temporary one with
    // temporary_.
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

void OutputFile::write(const void* bytes, std::size_t count) {
    if (count != 0 && std::fwrite(bytes, 1, count, stream_) != count) {
        fail("write failed", errno);
    }
}

// Written by position behind the stream's back, once the stream has
// written what it holds: the stream stays at the end, with nothing to read
// back.
void OutputFile::rewrite(long offset, const void* bytes, std::size_t count) {
    if (std::fflush(stream_) != 0) {
        fail("write failed", errno);
    }
    const auto* const from = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t written = 0; written < count;) {
        const ssize_t wrote = ::pwrite(::fileno(stream_), from + written, count - written,
                                       static_cast<off_t>(offset) + static_cast<off_t>(written));
        if (wrote < 0 && errno != EINTR) {
            fail("write failed", errno);
        }
        written += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
    }
}

void OutputFile::copyGatheredOutput() {
    std::FILE* const gathered = stream_;
    stream_ = direct_;
    gathered_ = false;
    if (std::fseek(gathered, 0, SEEK_SET) != 0) {
        const int error = errno;
        std::fclose(gathered);
        fail("write failed", error);
    }
    std::array<char, kCopyBytes> bytes{};
    for (;;) {
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), gathered);
        if (got == 0) {
            break;
        }
        if (std::fwrite(bytes.data(), 1, got, stream_) != got) {
            const int error = errno;
            std::fclose(gathered);
            fail("write failed", error);
        }
    }
    std::fclose(gathered);
}

// On a failure what was made is left for the destructor to remove.
void OutputFile::commit() {
    if (gathered_) {
        copyGatheredOutput();
    }
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int flushError = errno;
    if (route_ == Route::StandardOutput) {
        if (!flushed) {
            fail("write failed", flushError);
        }
        committed_ = true;
        return;
    }
    std::FILE* const stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0 && flushed) {
        fail("write failed", errno);
    }
    if (!flushed) {
        fail("write failed", flushError);
    }
    if (route_ == Route::Replacement) {
        giveTheName();
    }
    committed_ = true;
}

// An unnamed file is linked under its name, unless something has taken the
// name since it was found free: then it replaces that, as a temporary file
// would.
void OutputFile::giveTheName() {
    if (unnamed_.get() >= 0) {
        const std::string from = std::string(kProcDescriptors) + std::to_string(unnamed_.get());
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return;
        }
        if (errno != EEXIST) {
            fail("cannot create", errno);
        }
        temporary_ = std::make_unique<interrupt_cleanup::TemporaryFile>(target_, unnamed_.get());
        if (temporary_->error() != 0) {
            fail("cannot create", temporary_->error());
        }
    }
    if (const int error = temporary_->renameTo(target_); error != 0) {
        fail("cannot create", error);
    }
}

}  // namespace vyne::tools
