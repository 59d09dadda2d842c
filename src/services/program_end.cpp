#include "services/program_end.h"

#include "services/exit_status.h"

namespace vyne {

int ProgramEnd::exitStatus() const {
    switch (kind_) {
        case EndKind::Normal:
            return kExitNormal;
        case EndKind::Failure:
            return kExitFailure;
        case EndKind::Break:
            return kExitBreak;
    }
    return kExitFailure;
}

}  // namespace vyne
