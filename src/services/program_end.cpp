#include "services/program_end.h"

namespace vyne {

namespace {
constexpr int kExitNormal = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBreak = 130;  // as a shell reports a program ended by SIGINT
}  // namespace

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
