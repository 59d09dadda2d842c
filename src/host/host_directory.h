#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "model/short_name.h"

namespace vyne::host {

// An ordinary file of a directory under the name DOS would show for it:
// its own name when that is a valid 8.3 name, else its alias.
struct DirectoryEntry {
    ShortName shortName;
    std::string hostName;
};

// A host directory seen as a DOS directory: only ordinary files (regular
// files, or links to them), never names beginning with ".", each under an
// 8.3 name (see assignShortNames). The listing and the opening both go
// through entries(), and typed names are only ever compared with them, so
// what the listing shows is what opens and no typed name can reach another
// directory.
class HostDirectory {
public:
    // Throws DiskFaultError(NotReady) when the directory cannot be opened.
    explicit HostDirectory(const std::string& path);
    ~HostDirectory();
    HostDirectory(const HostDirectory&) = delete;
    HostDirectory& operator=(const HostDirectory&) = delete;

    // The ordinary files in directory order. Throws DiskFaultError
    // (MediaError) when the directory cannot be read.
    std::vector<DirectoryEntry> entries() const;

    std::unique_ptr<HostFile> open(const DirectoryEntry& entry, HostFile::OpenResult& result) const;

private:
    int descriptor_;
};

}  // namespace vyne::host
