#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/short_name.h"
#include "services/drive_files.h"

namespace vyne::host {

// Which host directory stands for each DOS drive. The current drive is C,
// the working directory; other drives exist only when mapped.
class Drives : public DriveFiles {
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

    std::optional<std::vector<ShortName>> shortNames(int drive) const override;
    Opened open(int drive, std::string_view typedBase,
                std::string_view typedExtension) const override;
    Opened openHostPath(std::string_view hostPath) const override;
    Text shownNameOf(std::string_view hostPath) const override;

private:
    std::array<std::optional<std::string>, kLastDrive + 1> directories_;
};

}  // namespace vyne::host
