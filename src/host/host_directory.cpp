#include "host/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/short_name_alias.h"
#include "services/disk_fault.h"

namespace vyne::host {

namespace {

constexpr char kHiddenMark = '.';

struct DirectoryStreamCloser {
    void operator()(DIR* stream) const { ::closedir(stream); }
};
using DirectoryStream = std::unique_ptr<DIR, DirectoryStreamCloser>;

// A regular file, or a link that leads to one. The type the directory
// records settles most entries without asking for the file's status.
bool isOrdinaryFile(int directory, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG:
            return true;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return false;
    }
    struct stat status {};
    if (::fstatat(directory, entry.d_name, &status, 0) == 0) {
        return S_ISREG(status.st_mode);
    }
    if (errno == EIO) {
        throw DiskFaultError(DiskFault::MediaError);
    }
    // A broken link, or an entry removed since it was read.
    return false;
}

DirectoryStream openStream(int descriptor) {
    const int copy = ::dup(descriptor);
    if (copy < 0) {
        throw DiskFaultError(DiskFault::MediaError);
    }
    DirectoryStream stream(::fdopendir(copy));
    if (!stream) {
        ::close(copy);
        throw DiskFaultError(DiskFault::MediaError);
    }
    // The copy shares its position with the descriptor, which an earlier
    // read has left at the end.
    ::rewinddir(stream.get());
    return stream;
}

std::vector<std::string> ordinaryFileNames(int descriptor) {
    const DirectoryStream stream = openStream(descriptor);
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            break;
        }
        if (entry->d_name[0] != kHiddenMark && isOrdinaryFile(descriptor, *entry)) {
            names.emplace_back(entry->d_name);
        }
    }
    if (errno != 0) {
        throw DiskFaultError(DiskFault::MediaError);
    }
    return names;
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
    std::vector<std::string> hostNames = ordinaryFileNames(descriptor_);
    std::vector<ShortName> shortNames = assignShortNames(hostNames);
    std::vector<DirectoryEntry> found;
    found.reserve(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        found.push_back({std::move(shortNames[i]), std::move(hostNames[i])});
    }
    return found;
}

std::unique_ptr<HostFile> HostDirectory::open(const DirectoryEntry& entry,
                                              HostFile::OpenResult& result) const {
    return HostFile::open(descriptor_, entry.hostName, result);
}

}  // namespace vyne::host
