#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/short_name.h"
#include "model/text.h"
#include "services/byte_source.h"

namespace vyne {

// What opening a file by name came to. Unreadable: the name is there but
// opening it failed (no permission, a disk fault, no descriptor left).
enum class FileOpenResult { Opened, NotFound, NotOrdinary, Unreadable };

// The files of the DOS drives, as the file service sees them: directories of
// 8.3 names and files opened by such a name. The host says which of its
// directories stands for which drive.
class DriveFiles {
public:
    virtual ~DriveFiles() = default;

    // The 8.3 names of the ordinary files on a drive (0 the current one), in
    // directory order; none when the drive does not exist. Throws
    // DiskFaultError when its directory cannot be opened (NotReady) or read
    // (MediaError).
    virtual std::optional<std::vector<ShortName>> shortNames(int drive) const = 0;

    struct Opened {
        FileOpenResult result = FileOpenResult::NotFound;
        std::unique_ptr<ByteSource> file;
    };
    // Opens the file of a drive whose 8.3 name is typed in 8 + 3 blank-padded
    // positions, compared as the listing shows it; a drive that does not
    // exist holds no file (NotFound). Throws DiskFaultError.
    virtual Opened open(int drive, std::string_view typedBase,
                        std::string_view typedExtension) const = 0;

    // Opens a file named by a path of the host, as the command line gives
    // it. Throws DiskFaultError.
    virtual Opened openHostPath(std::string_view hostPath) const = 0;
    // The name a host path's file is shown under: its own name without the
    // directories, in code page 437.
    virtual Text shownNameOf(std::string_view hostPath) const = 0;
};

}  // namespace vyne
