/*
 * Opens the input once, settles whether it is a file or a stream, and hands out readers over the
 * one descriptor. The readers borrow that descriptor, so the FaxSource must outlive them. Bytes
 * pass from FaxBytes, through a signature check for the first reader only, into the RecordReader.
 */
#include "tools/render/fax_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <utility>

#include "host/program_entry.h"
#include "tools/common/standard_streams.h"
#include "tools/common/tool_failure.h"
#include "tools/read/picture_signature.h"

namespace vyne::tools {

namespace {

// Passes the bytes on, and looks at the first of them once for the
// signature of a picture format.
class SignatureCheck : public ByteSource {
public:
    SignatureCheck(std::unique_ptr<ByteSource> source, std::string name, Warn warn)
        : source_(std::move(source)), name_(std::move(name)), warn_(std::move(warn)) {}

    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t got = source_->read(buffer, size);
        if (!checked_) {
            // Reads may be short, as from a pipe, so the start is gathered over as many as it
            // takes. An input that ends sooner is judged by what came, on the read that returns
            // nothing.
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
        // Passing seen_ keeps the unfilled zeros of start_ out of the comparison.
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

FaxSource::FaxSource(const std::string& path, Warn warn)
    : displayName_(shownName(path, STDIN_FILENO)), warn_(std::move(warn)) {
    if (path == kStandardInput) {
        refuseClosedStream(STDIN_FILENO);
        // Read from where it stands, as a stream, whatever it is.
        descriptor_ = STDIN_FILENO;
        // owned_ stays false on this path, so the destructor leaves standard input open.
        if (::fstat(descriptor_, &status_) != 0) {
            throw ToolFailure(displayName_, "cannot open: " + systemReason());
        }
        return;
    }
    refuseClosedStream(path);
    // A FIFO opens once a writer has opened it too.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor_ < 0) {
        throw ToolFailure(displayName_, "cannot open: " + systemReason());
    }
    owned_ = true;
    if (::fstat(descriptor_, &status_) != 0) {
        // The reason is fetched before close, which may overwrite errno. The descriptor is closed
        // by hand because a destructor does not run when its constructor throws.
        const std::string reason = systemReason();
        ::close(descriptor_);
        throw ToolFailure(displayName_, "cannot open: " + reason);
    }
    // A directory is a file whose reading fails, and says why.
    if (!S_ISFIFO(status_.st_mode) && !S_ISCHR(status_.st_mode) && !S_ISSOCK(status_.st_mode)) {
        kind_ = FaxBytes::Kind::File;
    }
}

FaxSource::~FaxSource() {
    if (owned_) {
        ::close(descriptor_);
    }
}

std::unique_ptr<RecordReader> FaxSource::open() {
    if (kind_ == FaxBytes::Kind::Stream) {
        // Bytes taken from a stream are gone, so a second reader would start in the middle or at
        // the end.
        if (taken_) {
            throw ToolFailure(displayName_, "cannot read a stream twice");
        }
        taken_ = true;
    }
    // Only for a regular file does st_size count the bytes to be read; 0 stands for not known.
    const std::uint64_t size =
        S_ISREG(status_.st_mode) ? static_cast<std::uint64_t>(status_.st_size) : 0;
    auto bytes = std::make_unique<FaxBytes>(descriptor_, kind_, size);
    // Taken before the move hides the FaxBytes behind ByteSource. The pointer stays good because
    // the object itself does not move, and the reader that uses it is given the source.
    const int* const error = bytes->error();
    std::unique_ptr<ByteSource> source = std::move(bytes);
    // The flag is set when the check is put in place, not when it warns, so later readers of a
    // file do not repeat the warning.
    if (!warned_) {
        warned_ = true;
        source = std::make_unique<SignatureCheck>(std::move(source), displayName_, warn_);
    }
    return faxReaderOver(std::move(source), error, displayName_);
}

}  // namespace vyne::tools
