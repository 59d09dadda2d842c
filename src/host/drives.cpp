#include "host/drives.h"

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

}  // namespace vyne::host
