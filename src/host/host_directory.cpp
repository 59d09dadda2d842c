#include "host/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/disk_fault.h"

namespace vyne::host {

namespace {

bool isOrdinaryFile(int directory, const char* name) {
    struct stat status {};
    return ::fstatat(directory, name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

HostDirectory::HostDirectory(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (descriptor_ < 0) {
        throw DiskFaultError(DiskFault::NotReady);
    }
}

HostDirectory::~HostDirectory() { ::close(descriptor_); }

std::vector<DirectoryEntry> HostDirectory::entries() const {
    const int copy = ::dup(descriptor_);
    DIR* stream = copy < 0 ? nullptr : ::fdopendir(copy);
    if (stream == nullptr) {
        if (copy >= 0) {
            ::close(copy);
        }
        throw DiskFaultError(DiskFault::MediaError);
    }
    ::rewinddir(stream);
    std::vector<DirectoryEntry> found;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || !isOrdinaryFile(descriptor_, entry->d_name)) {
            continue;
        }
        ShortName shortName;
        if (parseShortName(name, shortName)) {
            found.push_back({shortName, name});
        }
    }
    const int readError = errno;
    ::closedir(stream);
    if (readError != 0) {
        throw DiskFaultError(DiskFault::MediaError);
    }
    return found;
}

std::unique_ptr<HostFile> HostDirectory::open(const DirectoryEntry& entry,
                                              HostFile::OpenResult& result) const {
    return HostFile::open(descriptor_, entry.hostName, result);
}

}  // namespace vyne::host
