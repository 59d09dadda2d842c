#include "tools/render/fax_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fax/fax_format.h"
#include "services/disk_fault.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

std::size_t FaxBytes::read(std::uint8_t* buffer, std::size_t size) {
    if (ended_) {
        return 0;
    }
    for (;;) {
        const ssize_t got = kind_ == Kind::File
                                ? ::pread(descriptor_, buffer, size, static_cast<off_t>(at_))
                                : ::read(descriptor_, buffer, size);
        if (got >= 0) {
            const auto count = static_cast<std::size_t>(got);
            at_ += count;
            if (kind_ == Kind::Stream) {
                // Nothing behind the end of the data is read: a stream may
                // go on for ever, or wait.
                ended_ = std::memchr(buffer, fax::kEndOfData, count) != nullptr;
            } else {
                // A file that comes short at or past the size it had when
                // opened has ended: no read is spent to be told so. Short
                // of that size it may only have come in pieces.
                ended_ = count < size && at_ >= size_;
            }
            return count;
        }
        if (errno != EINTR) {
            error_ = errno;
            throw DiskFaultError(DiskFault::MediaError);
        }
    }
}

std::unique_ptr<RecordReader> faxReaderOver(std::unique_ptr<ByteSource> source, const int* error,
                                            const std::string& name) {
    return std::make_unique<RecordReader>(
        std::move(source), [error, name](FailureCode /*code*/, const CallSite& /*site*/) {
            const int reason = error != nullptr && *error != 0 ? *error : EIO;
            throw ToolFailure(name, "read failed: " + systemReason(reason));
        });
}

}  // namespace vyne::tools
