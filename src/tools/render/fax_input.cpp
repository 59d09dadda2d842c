#include "tools/render/fax_input.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/host_file.h"
#include "services/failure_code.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

std::string reasonOf(host::HostFile::OpenResult result, int error) {
    switch (result) {
        case host::HostFile::OpenResult::NotFound:
            return "cannot open: no such file";
        case host::HostFile::OpenResult::NotOrdinary:
            return "cannot open: not a regular file";
        case host::HostFile::OpenResult::Unreadable:
            return std::string("cannot open: ") + std::strerror(error);
        case host::HostFile::OpenResult::Opened:
            break;
    }
    return "cannot open";
}

}  // namespace

std::unique_ptr<host::HostFile> openFaxFile(const std::string& path) {
    auto result = host::HostFile::OpenResult::NotFound;
    std::unique_ptr<host::HostFile> file = host::HostFile::open(AT_FDCWD, path, result);
    if (file == nullptr) {
        throw ToolFailure(path, reasonOf(result, errno));
    }
    return file;
}

std::unique_ptr<RecordReader> faxInputOver(std::unique_ptr<ByteSource> source,
                                           const std::string& name) {
    return std::make_unique<RecordReader>(
        std::move(source), [name](FailureCode code, const CallSite& /*site*/) {
            throw ToolFailure(name, "read failed: " + std::string(messageFor(code)));
        });
}

}  // namespace vyne::tools
