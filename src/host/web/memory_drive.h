#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/short_name.h"
#include "model/text.h"
#include "services/drive_files.h"

namespace vyne::web {

// The page's one drive, C, the current drive: the files put into the page,
// held in memory in the order they came. Like a directory of the host it
// lists and opens ordinary files under their 8.3 names (a long name gets its
// alias), names beginning with "." left out, which only their own name opens;
// a file put in again under the same name takes the old one's place.
class MemoryDrive : public DriveFiles {
public:
    using Bytes = std::vector<std::uint8_t>;

    void add(std::string name, Bytes bytes);

    std::optional<std::vector<ShortName>> shortNames(int drive) const override;
    Opened open(int drive, std::string_view typedBase,
                std::string_view typedExtension) const override;
    // A name as the page was given it, a name beginning with "." too, or as
    // the listing shows it (in either case): the address's #file=NAME, a
    // file dropped at the file prompt.
    Opened openHostPath(std::string_view hostPath) const override;
    Text shownNameOf(std::string_view hostPath) const override;

private:
    struct File {
        std::string name;
        // Shared with the files opened from it, which keep reading what they
        // opened when the page replaces it.
        std::shared_ptr<const Bytes> bytes;
    };
    struct Listed {
        ShortName shortName;
        const File* file;
    };
    std::vector<Listed> listing() const;
    static Opened opened(const File& file);

    std::vector<File> files_;
};

}  // namespace vyne::web
