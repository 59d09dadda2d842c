#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "model/text.h"
#include "services/failure_code.h"

namespace vyne {

enum class Device {
    Disk,
    Keyboard,
    Screen,
    Printer1,
    Printer2,
    Printer3,
    Cassette,
    Serial1,
    Serial2
};

// A name that names a disk file: the drive (0 the current one, 1 to 25 for
// A to Y) and the 8 + 3 positions, blank-padded, case as typed.
struct DiskFileName {
    std::uint8_t drive = 0;
    std::string baseName;
    std::string extension;
};

struct DeviceFileName {
    Device device;
    Text options;
};

// A name that cannot be opened before the disk is even asked.
struct BadFileName {
    FailureCode failure;
};

using ParsedFileName = std::variant<DiskFileName, DeviceFileName, BadFileName>;

// Splits a typed file name into its drive or device prefix and its 8.3
// positions by the DOS rules.
ParsedFileName parseFileName(const Text& name);

}  // namespace vyne
