#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_file.h"
#include "host/short_name.h"

namespace vyne::host {

// Which host directory stands for each DOS drive. The current drive is C,
// the working directory; other drives exist only when mapped.
class Drives {
public:
    static constexpr int kCurrentDrive = 3;  // C
    static constexpr int kLastDrive = 25;    // Y

    // The current drive stands for the given host directory.
    explicit Drives(std::string currentDirectory = ".");

    // Maps drive 1 to 25 (A to Y) to a host directory.
    void map(int drive, std::string directory);

    // The directory of a drive, 0 meaning the current one; none when the
    // drive does not exist.
    std::optional<std::string> directoryOf(int drive) const;

    // The 8.3 names of the ordinary files on a drive, in directory order;
    // none when the drive does not exist. Throws DiskFaultError when its
    // directory cannot be opened (NotReady) or read (MediaError).
    std::optional<std::vector<ShortName>> shortNames(int drive) const;

    struct Opened {
        HostFile::OpenResult result = HostFile::OpenResult::NotFound;
        std::unique_ptr<HostFile> file;
    };
    // Opens the file of a drive whose 8.3 name is typed in 8 + 3 blank-padded
    // positions, compared as the listing shows it; a drive that does not
    // exist holds no file (NotFound). Throws DiskFaultError.
    Opened open(int drive, std::string_view typedBase, std::string_view typedExtension) const;

private:
    std::array<std::optional<std::string>, kLastDrive + 1> directories_;
};

}  // namespace vyne::host
