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
    : console_(console), drives_(drives) {
    console_.setBeforeEnd([this] { closeAllFiles(); });
}

FileService::~FileService() {
    console_.setBeforeEnd(nullptr);
    closeAllFiles();
}

void FileService::failWith(FailureCode code, CallSite site) {
    vyne::failWith(console_, code, LocationCode::of(site));
}

void FileService::openForReading(int number, const Text& name, CallSite site) {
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
            OpenFile file{number, Device::Keyboard, 0, {}, {}, KeyboardStream(console_)};
            files_.emplace(number, std::make_shared<OpenFile>(std::move(file)));
            return;
        }
        case Device::Screen:
            failWith(FailureCode::BadFileMode, site);
        default:
            failWith(FailureCode::DeviceUnavailable, site);
    }
}

std::vector<ShortName> FileService::directoryEntries(int drive, CallSite site) {
    try {
        if (auto names = drives_.shortNames(drive)) {
            return std::move(*names);
        }
    } catch (const DiskFaultError& error) {
        failWith(failureOf(error.fault()), site);
    }
    failWith(FailureCode::FileNotFound, site);
}

void FileService::openDiskFile(int number, const DiskFileName& name, const CallSite& site) {
    if (isBlank(name.baseName)) {
        failWith(FailureCode::FileNotFound, site);
    }
    DriveFiles::Opened opened;
    try {
        opened = drives_.open(name.drive, name.baseName, name.extension);
    } catch (const DiskFaultError& error) {
        failWith(failureOf(error.fault()), site);
    }
    switch (opened.result) {
        case FileOpenResult::Opened:
            break;
        case FileOpenResult::Unreadable:
            failWith(FailureCode::DiskMediaError, site);
        case FileOpenResult::NotFound:
        case FileOpenResult::NotOrdinary:
            failWith(FailureCode::FileNotFound, site);
    }

    OpenFile file{number,        Device::Disk,   name.drive,
                  name.baseName, name.extension, RecordReader(std::move(opened.file), {})};
    const auto record = std::make_shared<OpenFile>(std::move(file));
    files_.emplace(number, record);
    // A fault is reported at the call that the reader is told it serves.
    auto& reader = std::get<RecordReader>(record->stream);
    reader.setFaultHandler(
        [this, &reader](FailureCode code) { failWith(code, reader.callSite()); });
    reader.callFrom(site);
    // The first record is fetched at once, so a disk fault shows at the opening.
    reader.atEnd();
}

std::shared_ptr<OpenFile> FileService::openFile(int number, const CallSite& site) {
    const auto found = files_.find(number);
    if (found == files_.end()) {
        failWith(FailureCode::BadFileNumber, site);
    }
    return found->second;
}

void FileService::prepareStream(OpenFile& file, const CallSite& site) {
    std::visit([&site](auto& stream) { stream.callFrom(site); }, file.stream);
}

Text FileService::readChars(int number, int count, CallSite site) {
    return withStream(
        number,
        [count](auto& stream) {
            Text characters;
            characters.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                characters += static_cast<char>(stream.read());
            }
            return characters;
        },
        site);
}

bool FileService::isAtEnd(int number, CallSite site) {
    return withStream(
        number, [](auto& stream) { return stream.atEnd(); }, site);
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
