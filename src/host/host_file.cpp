#include "host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/disk_fault.h"

namespace vyne::host {

HostFile::OpenResult HostFile::failedOpen(int error) {
    return error == ENOENT || error == ENOTDIR ? OpenResult::NotFound : OpenResult::Unreadable;
}

std::unique_ptr<HostFile> HostFile::open(int directoryDescriptor, const std::string& name,
                                         OpenResult& result) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is cleared below
    // once the file is known to be a regular one.
    const int descriptor =
        ::openat(directoryDescriptor, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        result = failedOpen(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        result = OpenResult::NotOrdinary;
        return nullptr;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    result = OpenResult::Opened;
    return std::unique_ptr<HostFile>(
        new HostFile(descriptor, static_cast<std::uint64_t>(status.st_size)));
}

HostFile::~HostFile() { ::close(descriptor_); }

std::size_t HostFile::read(std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw DiskFaultError(DiskFault::MediaError);
        }
    }
}

}  // namespace vyne::host
