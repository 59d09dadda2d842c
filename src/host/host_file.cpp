#include "host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "services/disk_fault.h"

namespace vyne::host {

// A name longer than the host takes names no file, as a typed name does
// whose 8.3 form is on no drive.
HostFile::OpenResult HostFile::failedOpen(int error) {
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG ? OpenResult::NotFound
                                                                        : OpenResult::Unreadable;
}

namespace {

// Opens the file behind a path descriptor for reading, through its entry in
// /proc/self/fd; -1 with errno ENOENT where /proc is not there.
int reopenForReading(int pathDescriptor) {
    const std::string self = "/proc/self/fd/" + std::to_string(pathDescriptor);
    return ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

}  // namespace

std::unique_ptr<HostFile> HostFile::open(int directoryDescriptor, const std::string& name,
                                         OpenResult& result) {
    // The type is known before the file is opened for reading, so that a
    // name that has become a FIFO or a device in the meantime is never
    // opened (an open of a device can act on it).
    const int path = ::openat(directoryDescriptor, name.c_str(), O_PATH | O_CLOEXEC);
    if (path < 0) {
        result = failedOpen(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(path, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(path);
        result = OpenResult::NotOrdinary;
        return nullptr;
    }
    int descriptor = reopenForReading(path);
    if (descriptor < 0 && errno == ENOENT) {
        // No /proc: opened by name, O_NONBLOCK so that a FIFO swapped in
        // cannot block, and the type checked again below.
        descriptor = ::openat(directoryDescriptor, name.c_str(),
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    const int openError = errno;
    ::close(path);
    if (descriptor < 0) {
        result = failedOpen(openError);
        return nullptr;
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        result = OpenResult::NotOrdinary;
        return nullptr;
    }
    // O_NONBLOCK, where it was set, does nothing to reads of a regular file.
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
