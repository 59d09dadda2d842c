#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/byte_source.h"
#include "services/record_reader.h"

namespace vyne::tools {

// The bytes of an open descriptor: a file, read from its start by position
// as often as wanted, or a stream, read once as it comes. A stream is read
// no further than its first Ctrl-Z, where the fax data end. A failed read
// keeps the system's reason.
class FaxBytes : public ByteSource {
public:
    enum class Kind { File, Stream };

    FaxBytes(int descriptor, Kind kind, std::uint64_t size)
        : descriptor_(descriptor), kind_(kind), size_(size) {}

    // Throws DiskFaultError, error() telling errno.
    std::size_t read(std::uint8_t* buffer, std::size_t size) override;
    std::uint64_t sizeHint() const override { return size_; }
    // The errno of the read that failed; 0 before one did.
    const int* error() const { return &error_; }

private:
    int descriptor_;
    Kind kind_;
    std::uint64_t size_;
    std::uint64_t at_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// The reader by the record rules over a source, a failed read throwing
// ToolFailure for the input shown as name with the system's reason: the
// errno that error points at when it is set (as FaxBytes::error() keeps
// it), else that of a media error, EIO.
std::unique_ptr<RecordReader> faxReaderOver(std::unique_ptr<ByteSource> source, const int* error,
                                            const std::string& name);

}  // namespace vyne::tools
