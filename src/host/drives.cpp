#include "host/drives.h"

#include <fcntl.h>

#include "host/host_directory.h"
#include "host/host_file.h"
#include "model/cp437_unicode.h"

namespace vyne::host {

Drives::Drives(std::string currentDirectory) {
    directories_[kCurrentDrive] = std::move(currentDirectory);
}

void Drives::map(int drive, std::string directory) {
    directories_[static_cast<std::size_t>(drive)] = std::move(directory);
}

std::optional<std::string> Drives::directoryOf(int drive) const {
    if (drive == 0) {
        drive = kCurrentDrive;
    }
    if (drive < 1 || drive > kLastDrive) {
        return std::nullopt;
    }
    return directories_[static_cast<std::size_t>(drive)];
}

std::optional<std::vector<ShortName>> Drives::shortNames(int drive) const {
    const auto directory = directoryOf(drive);
    if (!directory) {
        return std::nullopt;
    }
    std::vector<ShortName> names;
    for (DirectoryEntry& entry : HostDirectory(*directory).entries()) {
        names.push_back(std::move(entry.shortName));
    }
    return names;
}

Drives::Opened Drives::open(int drive, std::string_view typedBase,
                            std::string_view typedExtension) const {
    const auto path = directoryOf(drive);
    if (!path) {
        return {};
    }
    const HostDirectory directory(*path);
    for (const DirectoryEntry& entry : directory.entries()) {
        if (!matchesTyped(entry.shortName, typedBase, typedExtension)) {
            continue;
        }
        Opened opened;
        opened.file = directory.open(entry, opened.result);
        return opened;
    }
    return {};
}

Drives::Opened Drives::openHostPath(std::string_view hostPath) const {
    Opened opened;
    opened.file = HostFile::open(AT_FDCWD, std::string{hostPath}, opened.result);
    return opened;
}

// Characters of the name without a code page 437 code show as "?".
Text Drives::shownNameOf(std::string_view hostPath) const {
    const std::size_t slash = hostPath.rfind('/');
    return cp437TextOf(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
}

}  // namespace vyne::host
