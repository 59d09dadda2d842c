#pragma once

#include "services/disk_fault.h"
#include "services/failure_code.h"

namespace vyne {

// The failure that reports a fault of the host's disk.
constexpr FailureCode failureOf(DiskFault fault) {
    switch (fault) {
        case DiskFault::WriteProtect:
            return FailureCode::DiskWriteProtect;
        case DiskFault::NotReady:
            return FailureCode::DiskNotReady;
        case DiskFault::MediaError:
            return FailureCode::DiskMediaError;
    }
    return FailureCode::DiskMediaError;
}

}  // namespace vyne
