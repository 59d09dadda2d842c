#include "tools/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "tools/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr std::string_view kTemporarySuffix = ".XXXXXX";
constexpr mode_t kNewFileMode = 0666;

// The mode that an ordinary new file would get under the current umask;
// mkstemp alone would make it private to the owner.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string name) : name_(std::move(name)) {
    if (toStandardOutput()) {
        displayName_ = "standard output";
        stream_ = stdout;
        return;
    }
    displayName_ = name_;
    std::vector<char> pattern(name_.begin(), name_.end());
    pattern.insert(pattern.end(), kTemporarySuffix.begin(), kTemporarySuffix.end());
    pattern.push_back('\0');
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        throw ToolFailure(displayName_, "cannot create: " + systemReason());
    }
    temporaryName_ = pattern.data();
    ::fchmod(descriptor, newFileMode());
    stream_ = ::fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        const std::string reason = systemReason();
        ::close(descriptor);
        ::unlink(temporaryName_.c_str());
        throw ToolFailure(displayName_, "cannot create: " + reason);
    }
    useLargeBuffer();
}

// Whole screens are written at a time: a buffer of many of them keeps the
// system calls few.
void OutputFile::useLargeBuffer() {
    constexpr std::size_t kBufferBytes = 1 << 20;
    buffer_.resize(kBufferBytes);
    std::setvbuf(stream_, buffer_.data(), _IOFBF, buffer_.size());
}

OutputFile::~OutputFile() {
    if (!committed_) {
        discard();
    }
}

void OutputFile::discard() {
    if (toStandardOutput()) {
        std::fflush(stream_);
        return;
    }
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    ::unlink(temporaryName_.c_str());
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

// On a failure the temporary file is left for the destructor to remove.
void OutputFile::commit() {
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const std::string flushReason = flushed ? std::string() : systemReason();
    if (toStandardOutput()) {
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
    if (::rename(temporaryName_.c_str(), name_.c_str()) != 0) {
        throw ToolFailure(displayName_, "cannot create: " + systemReason());
    }
    committed_ = true;
}

}  // namespace vyne::tools
