#include "services/runtime_failure.h"

#include "services/program_end.h"

namespace vyne {

namespace {
constexpr std::string_view kAtAddress = " at address ";
constexpr std::string_view kBreakText = "*Break*";
}  // namespace

void failWith(Console& console, FailureCode code, LocationCode location) {
    Text report{messageFor(code)};
    report += kAtAddress;
    report += location.text();
    console.lineEnd();
    console.writeText(report);
    console.lineEnd();
    console.lineEnd();
    console.present();
    throw ProgramEnd(EndKind::Failure, report);
}

void breakProgram(Console& console) {
    console.lineEnd();
    console.writeText(Text{kBreakText});
    console.lineEnd();
    console.present();
    throw ProgramEnd(EndKind::Break, Text{kBreakText});
}

}  // namespace vyne
