#include "host/web/memory_drive.h"

#include <algorithm>
#include <cstring>

#include "host/drives.h"
#include "model/cp437_unicode.h"
#include "model/short_name_alias.h"

namespace vyne::web {

namespace {

constexpr char kHiddenMark = '.';

// The page's drive is C, the current drive, as on the host.
bool isThisDrive(int drive) { return drive == 0 || drive == host::Drives::kCurrentDrive; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperCase(x) == upperCase(y);
           });
}

// Reads a file held in memory, front to back.
class MemoryFile : public ByteSource {
public:
    explicit MemoryFile(std::shared_ptr<const MemoryDrive::Bytes> bytes)
        : bytes_(std::move(bytes)) {}

    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_->size() - next_);
        std::memcpy(buffer, bytes_->data() + next_, count);
        next_ += count;
        return count;
    }
    std::uint64_t sizeHint() const override { return bytes_->size(); }

private:
    std::shared_ptr<const MemoryDrive::Bytes> bytes_;
    std::size_t next_ = 0;
};

}  // namespace

void MemoryDrive::add(std::string name, Bytes bytes) {
    auto shared = std::make_shared<const Bytes>(std::move(bytes));
    const auto same = std::find_if(files_.begin(), files_.end(),
                                   [&](const File& file) { return file.name == name; });
    if (same != files_.end()) {
        same->bytes = std::move(shared);
    } else {
        files_.push_back({std::move(name), std::move(shared)});
    }
}

std::vector<MemoryDrive::Listed> MemoryDrive::listing() const {
    std::vector<const File*> shown;
    std::vector<std::string> names;
    for (const File& file : files_) {
        if (!file.name.empty() && file.name.front() != kHiddenMark) {
            shown.push_back(&file);
            names.push_back(file.name);
        }
    }
    std::vector<ShortName> shortNames = assignShortNames(names);
    std::vector<Listed> listed;
    listed.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        listed.push_back({std::move(shortNames[i]), shown[i]});
    }
    return listed;
}

MemoryDrive::Opened MemoryDrive::opened(const File& file) {
    return {FileOpenResult::Opened, std::make_unique<MemoryFile>(file.bytes)};
}

std::optional<std::vector<ShortName>> MemoryDrive::shortNames(int drive) const {
    if (!isThisDrive(drive)) {
        return std::nullopt;
    }
    std::vector<ShortName> names;
    for (Listed& entry : listing()) {
        names.push_back(std::move(entry.shortName));
    }
    return names;
}

MemoryDrive::Opened MemoryDrive::open(int drive, std::string_view typedBase,
                                      std::string_view typedExtension) const {
    if (!isThisDrive(drive)) {
        return {};
    }
    for (const Listed& entry : listing()) {
        if (matchesTyped(entry.shortName, typedBase, typedExtension)) {
            return opened(*entry.file);
        }
    }
    return {};
}

// A file's own name opens it whether or not the listing shows it, as a
// host path opens a file beginning with "." on the host.
MemoryDrive::Opened MemoryDrive::openHostPath(std::string_view hostPath) const {
    for (const File& file : files_) {
        if (file.name == hostPath) {
            return opened(file);
        }
    }
    for (const Listed& entry : listing()) {
        const ShortName& name = entry.shortName;
        const std::string shown =
            name.extension.empty() ? name.base : name.base + '.' + name.extension;
        if (sameIgnoringCase(shown, hostPath)) {
            return opened(*entry.file);
        }
    }
    return {};
}

// Characters of the name without a code page 437 code show as "?".
Text MemoryDrive::shownNameOf(std::string_view hostPath) const { return cp437TextOf(hostPath); }

}  // namespace vyne::web
