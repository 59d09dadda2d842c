#include "services/file_name.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace vyne {

namespace {

constexpr char kPrefixEnd = ':';
constexpr char kDot = '.';
constexpr char kBlank = ' ';
constexpr char kBeforeA = '@';  // the character before "A" names the current drive
constexpr char kLastDriveLetter = 'Y';
constexpr std::size_t kBasePositions = 8;
constexpr std::size_t kAllPositions = 11;
constexpr std::size_t kLongestSerialOptions = 64;

struct DeviceEntry {
    std::string_view name;
    Device device;
};

constexpr std::array<DeviceEntry, 8> kDevices{{
    {"KYBD", Device::Keyboard},
    {"SCRN", Device::Screen},
    {"LPT1", Device::Printer1},
    {"LPT2", Device::Printer2},
    {"LPT3", Device::Printer3},
    {"CAS1", Device::Cassette},
    {"COM1", Device::Serial1},
    {"COM2", Device::Serial2},
}};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

const BadFileName kBadName{FailureCode::BadFileNumber};

// The name proper fitted into the eleven positions of name part and
// extension, or nothing for a bad name.
std::optional<std::string> fittedPositions(std::string_view proper) {
    std::string positions;
    for (std::size_t i = 0; i < proper.size() && positions.size() < kAllPositions; ++i) {
        const char c = proper[i];
        if (static_cast<unsigned char>(c) < 32 || (c == kDot && i == 0)) {
            return std::nullopt;
        }
        if (c != kDot) {
            positions += c;
        } else if (positions.size() < kBasePositions) {
            positions.resize(kBasePositions, kBlank);
        } else if (positions.size() != kBasePositions) {
            return std::nullopt;
        }
    }
    positions.resize(kAllPositions, kBlank);
    return positions;
}

}  // namespace

ParsedFileName parseFileName(const Text& name) {
    DiskFileName disk;
    std::string_view proper = name;

    const auto colon = name.find(kPrefixEnd);
    if (colon != Text::npos) {
        const std::string_view prefix = std::string_view{name}.substr(0, colon);
        proper = std::string_view{name}.substr(colon + 1);
        if (prefix.empty()) {
            return kBadName;
        }
        if (prefix.size() == 1) {
            const char letter =
                static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[0])));
            if (prefix[0] == kBeforeA) {
                disk.drive = 0;
            } else if (letter >= 'A' && letter <= kLastDriveLetter) {
                disk.drive = static_cast<std::uint8_t>(letter - 'A' + 1);
            } else {
                return kBadName;
            }
        } else {
            for (const DeviceEntry& entry : kDevices) {
                if (!sameIgnoringCase(prefix, entry.name)) {
                    continue;
                }
                const bool serial =
                    entry.device == Device::Serial1 || entry.device == Device::Serial2;
                if (serial && proper.size() > kLongestSerialOptions) {
                    return BadFileName{FailureCode::BadFileName};
                }
                // A serial port takes the rest as its options; every other
                // device's name follows the rules of a file's name.
                if (!serial && !fittedPositions(proper)) {
                    return kBadName;
                }
                return DeviceFileName{entry.device, Text{proper}};
            }
            return kBadName;
        }
    }

    const std::optional<std::string> positions = fittedPositions(proper);
    if (!positions) {
        return kBadName;
    }
    disk.baseName = positions->substr(0, kBasePositions);
    disk.extension = positions->substr(kBasePositions);
    return disk;
}

}  // namespace vyne
