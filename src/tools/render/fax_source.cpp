#include "tools/render/fax_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "services/disk_fault.h"
#include "tools/common/tool_failure.h"
#include "tools/read/picture_signature.h"
#include "tools/render/fax_input.h"

namespace vyne::tools {

namespace {

constexpr const char* kStandardInputName = "standard input";
constexpr std::size_t kCopyBytes = RecordReader::kChunkSize;

bool isStream(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode); }

// Reads a descriptor front to back; pread from a position when the
// descriptor is shared.
class DescriptorSource : public ByteSource {
public:
    DescriptorSource(int descriptor, bool owned, std::uint64_t size, bool positional)
        : descriptor_(descriptor), owned_(owned), size_(size), positional_(positional) {}
    ~DescriptorSource() override {
        if (owned_) {
            ::close(descriptor_);
        }
    }
    DescriptorSource(const DescriptorSource&) = delete;
    DescriptorSource& operator=(const DescriptorSource&) = delete;

    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = positional_
                                    ? ::pread(descriptor_, buffer, size, static_cast<off_t>(at_))
                                    : ::read(descriptor_, buffer, size);
            if (got >= 0) {
                at_ += static_cast<std::uint64_t>(got);
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                throw DiskFaultError(DiskFault::MediaError);
            }
        }
    }
    std::uint64_t sizeHint() const override { return size_; }

private:
    int descriptor_;
    bool owned_;
    std::uint64_t size_;
    bool positional_;
    std::uint64_t at_ = 0;
};

// Passes the bytes on, and looks at the first of them once for the
// signature of a picture format.
class SignatureCheck : public ByteSource {
public:
    SignatureCheck(std::unique_ptr<ByteSource> source, std::string name, Warn warn)
        : source_(std::move(source)), name_(std::move(name)), warn_(std::move(warn)) {}

    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t got = source_->read(buffer, size);
        if (!checked_) {
            const std::size_t taken = std::min(got, start_.size() - seen_);
            std::memcpy(start_.data() + seen_, buffer, taken);
            seen_ += taken;
            if (seen_ == start_.size() || got == 0) {
                check();
            }
        }
        return got;
    }
    std::uint64_t sizeHint() const override { return source_->sizeHint(); }

private:
    void check() {
        checked_ = true;
        if (const auto format = pictureFormatOf(start_.data(), seen_); format && warn_) {
            warn_(name_ + ": begins like a " + std::string(*format) +
                  " picture; read as fax data all the same");
        }
    }

    std::unique_ptr<ByteSource> source_;
    std::string name_;
    Warn warn_;
    std::array<std::uint8_t, kSignatureBytes> start_{};
    std::size_t seen_ = 0;
    bool checked_ = false;
};

}  // namespace

FaxSource::FaxSource(std::string path, Warn warn)
    : path_(std::move(path)),
      displayName_(path_ == kStandardInput ? kStandardInputName : path_),
      warn_(std::move(warn)) {
    if (path_ == kStandardInput) {
        stream_ = STDIN_FILENO;
        return;
    }
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0 || !isStream(status.st_mode)) {
        // A regular file, or a name that cannot be read: told as the
        // viewer's reader tells it.
        first_ = openFaxFile(path_);
        return;
    }
    stream_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (stream_ < 0) {
        throw ToolFailure(displayName_, "cannot open: " + systemReason());
    }
    ownsStream_ = true;
}

FaxSource::~FaxSource() {
    if (ownsStream_) {
        ::close(stream_);
    }
    if (kept_ >= 0) {
        ::close(kept_);
    }
}

std::unique_ptr<RecordReader> FaxSource::open() {
    std::unique_ptr<ByteSource> source;
    if (kept_ >= 0) {
        source = std::make_unique<DescriptorSource>(kept_, false, keptSize_, true);
    } else if (stream_ >= 0) {
        if (streamTaken_) {
            throw ToolFailure(displayName_, "cannot read a stream twice");
        }
        streamTaken_ = true;
        source = std::make_unique<DescriptorSource>(stream_, false, 0, false);
    } else if (first_ != nullptr) {
        source = std::move(first_);
    } else {
        source = openFaxFile(path_);
    }
    if (!warned_) {
        warned_ = true;
        source = std::make_unique<SignatureCheck>(std::move(source), displayName_, warn_);
    }
    return faxInputOver(std::move(source), displayName_);
}

void FaxSource::keep(ProgressLine& progress) {
    if (stream_ < 0 || kept_ >= 0) {
        return;
    }
    std::FILE* const file = std::tmpfile();
    if (file == nullptr) {
        throw ToolFailure(displayName_, "cannot keep the input: " + systemReason());
    }
    kept_ = ::dup(::fileno(file));
    std::fclose(file);
    if (kept_ < 0) {
        throw ToolFailure(displayName_, "cannot keep the input: " + systemReason());
    }
    DescriptorSource input(stream_, false, 0, false);
    streamTaken_ = true;
    std::vector<std::uint8_t> bytes(kCopyBytes);
    for (;;) {
        std::size_t got = 0;
        try {
            got = input.read(bytes.data(), bytes.size());
        } catch (const DiskFaultError&) {
            throw ToolFailure(displayName_, "read failed: " + systemReason());
        }
        if (got == 0) {
            break;
        }
        for (std::size_t written = 0; written < got;) {
            const ssize_t wrote = ::write(kept_, bytes.data() + written, got - written);
            if (wrote < 0 && errno != EINTR) {
                throw ToolFailure(displayName_, "cannot keep the input: " + systemReason());
            }
            written += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
        }
        keptSize_ += got;
        progress.bytesRead(keptSize_, 0);
    }
}

}  // namespace vyne::tools
