#pragma once

#include "host/disk_fault.h"
#include "services/failure_code.h"

namespace vyne {

// The failure that reports a fault of the host's disk.
constexpr FailureCode failureOf(host::DiskFault fault) {
    switch (fault) {
        case host::DiskFault::WriteProtect:
            return FailureCode::DiskWriteProtect;
        case host::DiskFault::NotReady:
            return FailureCode::DiskNotReady;
        case host::DiskFault::MediaError:
            return FailureCode::DiskMediaError;
    }
    return FailureCode::DiskMediaError;
}

}  // namespace vyne
