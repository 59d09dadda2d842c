// Preloaded into vyne by the host-fault tests: read() fails with EIO on the
// files that read_fault.h names, from their chosen byte on. Every other read
// passes through unchanged.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "read_fault.h"

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

ReadFunction realRead() {
    static const auto real = reinterpret_cast<ReadFunction>(::dlsym(RTLD_NEXT, "read"));
    return real;
}

// The fault planned for the file open as fd, if any.
const vyne::e2e::ReadFault* faultFor(int fd) {
    std::array<char, 32> link{};
    std::snprintf(link.data(), link.size(), "/proc/self/fd/%d", fd);
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink(link.data(), path.data(), path.size());
    if (length <= 0) {
        return nullptr;
    }
    const std::string_view target(path.data(), static_cast<std::size_t>(length));
    for (const vyne::e2e::ReadFault& fault : vyne::e2e::kReadFaults) {
        if (target.size() > fault.name.size() && target.ends_with(fault.name) &&
            target[target.size() - fault.name.size() - 1] == '/') {
            return &fault;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    const vyne::e2e::ReadFault* fault = faultFor(fd);
    if (fault == nullptr) {
        return realRead()(fd, buffer, count);
    }
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) {
        return realRead()(fd, buffer, count);
    }
    const auto at = static_cast<std::size_t>(position);
    if (at >= fault->bytesBefore) {
        errno = EIO;
        return -1;
    }
    const std::size_t left = fault->bytesBefore - at;
    return realRead()(fd, buffer, count < left ? count : left);
}

// What read() becomes where the compiler checks buffer sizes.
extern "C" ssize_t __read_chk(int fd, void* buffer, size_t count, size_t /*bufferSize*/) {
    return read(fd, buffer, count);
}
