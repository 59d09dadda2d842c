#include "services/program_end.h"

#include "services/exit_status.h"

namespace vyne {

int ProgramEnd::exitStatus() const {
    switch (kind_) {
        case EndKind::Normal:
            return exitCode(ExitStatus::Success);
        case EndKind::Failure:
            return exitCode(ExitStatus::Failure);
        case EndKind::Break:
            return exitCode(ExitStatus::Break);
    }
    return exitCode(ExitStatus::Failure);
}

}  // namespace vyne
