#pragma once

#include <exception>

namespace vyne {

enum class DiskFault { NotReady, MediaError, WriteProtect };

// A fault of the host's disk: a drive that is not there to read, or a read
// that failed.
class DiskFaultError : public std::exception {
public:
    explicit DiskFaultError(DiskFault fault) : fault_(fault) {}
    DiskFault fault() const { return fault_; }
    const char* what() const noexcept override { return "disk fault"; }

private:
    DiskFault fault_;
};

}  // namespace vyne
