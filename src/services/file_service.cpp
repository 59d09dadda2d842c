#include "services/file_service.h"

#include <memory>

#include "services/disk_failure.h"
#include "services/disk_fault.h"
#include "services/program_end.h"
#include "services/runtime_failure.h"

namespace vyne {

namespace {

bool isBlank(const std::string& part) { return part.find_first_not_of(' ') == std::string::npos; }

}  // namespace

FileService::FileService(Console& console, const DriveFiles& drives)
    : console_(console), drives_(drives) {}

// The end of the file service closes whatever a failure or a break left
// open while the program unwinds.
FileService::~FileService() { closeAllFiles(); }

void FileService::failWith(FailureCode code, const CallSite& site) {
    vyne::failWith(console_, code, LocationCode::of(site));
}

void FileService::openForReading(int number, const Text& name, const CallSite& site) {
    const ParsedFileName parsed = parseFileName(name);
    if (const auto* bad = std::get_if<BadFileName>(&parsed)) {
        failWith(bad->failure, site);
    }
    if (isOpen(number)) {
        failWith(FailureCode::FileAlreadyOpen, site);
    }
    if (const auto* device = std::get_if<DeviceFileName>(&parsed)) {
        openDevice(number, *device, site);
    } else {
        openDiskFile(number, std::get<DiskFileName>(parsed), site);
    }
}

// This host has no printer, cassette or serial ports.
void FileService::openDevice(int number, const DeviceFileName& name, const CallSite& site) {
    switch (name.device) {
        case Device::Keyboard: {
            files_.emplace(number, OpenFile{KeyboardStream(console_)});
            return;
        }
        case Device::Screen:
            failWith(FailureCode::BadFileMode, site);
        default:
            failWith(FailureCode::DeviceUnavailable, site);
    }
}

std::vector<ShortName> FileService::directoryEntries(int drive, const CallSite& site) {
    if (auto names = onDrive([&] { return drives_.shortNames(drive); }, site)) {
        return std::move(*names);
    }
    failWith(FailureCode::FileNotFound, site);
}

void FileService::openDiskFile(int number, const DiskFileName& name, const CallSite& site) {
    if (isBlank(name.baseName)) {
        failWith(FailureCode::FileNotFound, site);
    }
    keepOpened(
        number,
        onDrive([&] { return drives_.open(name.drive, name.baseName, name.extension); }, site),
        site);
}

void FileService::openHostPath(int number, std::string_view hostPath, const CallSite& site) {
    if (isOpen(number)) {
        failWith(FailureCode::FileAlreadyOpen, site);
    }
    keepOpened(number, onDrive([&] { return drives_.openHostPath(hostPath); }, site), site);
}

Text FileService::shownNameOf(std::string_view hostPath) const {
    return drives_.shownNameOf(hostPath);
}

void FileService::keepOpened(int number, DriveFiles::Opened opened, const CallSite& site) {
    switch (opened.result) {
        case FileOpenResult::Opened:
            break;
        case FileOpenResult::Unreadable:
            failWith(FailureCode::DiskMediaError, site);
        case FileOpenResult::NotFound:
        case FileOpenResult::NotOrdinary:
            failWith(FailureCode::FileNotFound, site);
    }

    OpenFile& kept =
        files_.emplace(number, OpenFile{RecordReader(std::move(opened.file), {})}).first->second;
    auto& reader = std::get<RecordReader>(kept.stream);
    reader.setFaultHandler([this](FailureCode code, const CallSite& at) { failWith(code, at); });
    // The first record is fetched at once, so a disk fault shows at the opening.
    reader.atEnd(site);
    // A file read on with no wait for a key (a long picture that never fills
    // a screen): the decoder has set on the page what it read before each
    // chunk, and the console lets the host show it if a frame is due.
    reader.setBeforeEachChunk([this] { console_.frameMayBeDue(); });
}

OpenFile& FileService::openFile(int number, const CallSite& site) {
    const auto found = files_.find(number);
    if (found == files_.end()) {
        failWith(FailureCode::BadFileNumber, site);
    }
    return found->second;
}

Text FileService::readChars(int number, int count, const CallSite& site) {
    return withStream(number, site, [count, &site](auto& stream) {
        Text characters;
        characters.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            characters += static_cast<char>(stream.read(site));
        }
        return characters;
    });
}

bool FileService::isAtEnd(int number, const CallSite& site) {
    return withStream(number, site, [&site](auto& stream) { return stream.atEnd(site); });
}

void FileService::closeFile(int number) { files_.erase(number); }

void FileService::closeAllFiles() { files_.clear(); }

void FileService::endProgram() {
    console_.lineEnd();
    closeAllFiles();
    if (console_.screen().mode != ScreenMode::Text) {
        console_.setTextMode();
    }
    console_.present();
    throw ProgramEnd(EndKind::Normal, {});
}

}  // namespace vyne
