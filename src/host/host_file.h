#pragma once

#include <memory>
#include <string>

#include "services/byte_source.h"
#include "services/drive_files.h"

namespace vyne::host {

// An ordinary file of the host, open for reading.
class HostFile : public ByteSource {
public:
    ~HostFile() override;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // On Unreadable, errno tells why.
    using OpenResult = FileOpenResult;

    // Opens name inside the directory open as directoryDescriptor, or a path
    // when directoryDescriptor is AT_FDCWD. Only regular files open (a link
    // to one does); FIFOs and devices are refused without blocking.
    static std::unique_ptr<HostFile> open(int directoryDescriptor, const std::string& name,
                                          OpenResult& result);
    // What a failed open with this errno means: the name gone, or a file
    // there that cannot be read.
    static OpenResult failedOpen(int error);

    std::size_t read(std::uint8_t* buffer, std::size_t size) override;
    std::uint64_t sizeHint() const override { return size_; }

private:
    HostFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    std::uint64_t size_;
};

}  // namespace vyne::host
