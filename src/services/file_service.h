#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/short_name.h"
#include "model/text.h"
#include "services/console.h"
#include "services/disk_failure.h"
#include "services/disk_fault.h"
#include "services/drive_files.h"
#include "services/failure_code.h"
#include "services/file_name.h"
#include "services/keyboard_stream.h"
#include "services/record_reader.h"

namespace vyne {

// What is kept for an open file number: its character stream.
struct OpenFile {
    std::variant<RecordReader, KeyboardStream> stream;
};

// Files opened by name for sequential reading under a file number, the
// failure report, and the end of the program. Every operation either
// completes or ends the program.
class FileService {
public:
    FileService(Console& console, const DriveFiles& drives);
    ~FileService();
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    void openForReading(int number, const Text& name, const CallSite& site);
    // Opens a file named by a path of the host, as the command line gives
    // it; fails with the same reports as openForReading.
    void openHostPath(int number, std::string_view hostPath, const CallSite& site);
    // The name a host path's file is shown under.
    Text shownNameOf(std::string_view hostPath) const;
    Text readChars(int number, int count, const CallSite& site);
    bool isAtEnd(int number, const CallSite& site);
    void closeFile(int number);
    void closeAllFiles();
    bool isOpen(int number) const { return files_.contains(number); }

    // Runs work on the open file's character stream (a RecordReader or a
    // KeyboardStream), which reports a failure at the place each of its
    // calls names. A file number that is not open fails at the given place.
    // The work must not close the file.
    template <class Work>
    decltype(auto) withStream(int number, const CallSite& site, Work&& work) {
        return std::visit(std::forward<Work>(work), openFile(number, site).stream);
    }

    // The ordinary files of a drive's directory, for the listing and the
    // opening alike.
    std::vector<ShortName> directoryEntries(int drive, const CallSite& site);

    [[noreturn]] void endProgram();
    [[noreturn]] void failWith(FailureCode code, const CallSite& site);

private:
    OpenFile& openFile(int number, const CallSite& site);
    void openDevice(int number, const DeviceFileName& name, const CallSite& site);
    void openDiskFile(int number, const DiskFileName& name, const CallSite& site);
    // Runs work on the drives; a disk fault there fails at the given place.
    template <class Work>
    auto onDrive(Work&& work, const CallSite& site) -> decltype(work()) {
        try {
            return work();
        } catch (const DiskFaultError& error) {
            failWith(failureOf(error.fault()), site);
        }
    }
    // Keeps an opened disk file under its number, or fails as an opening by
    // name does.
    void keepOpened(int number, DriveFiles::Opened opened, const CallSite& site);

    Console& console_;
    const DriveFiles& drives_;
    std::map<int, OpenFile> files_;
};

}  // namespace vyne
