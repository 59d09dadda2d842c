// Starts vyne as the host-fault tests need it: with the read-fault library
// preloaded, and as the unprivileged user and group 65534 when started as
// root, so that file permissions hold. The process stays the same one, so
// signals and the exit status are vyne's own.
//
// The build tree may lie where that user may not go (a checkout in a
// private directory), so both files are opened before root is dropped and
// reached through their descriptors from then on.
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr int kCannotStart = 126;
// An instrumented vyne checks that its sanitizer runtime comes first among
// its libraries; the preloaded one comes before it.
constexpr std::string_view kAsanLinkOrder{"verify_asan_link_order=0"};

bool dropRoot() {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() == kNobody;
}

// A path through which the process reaches an open file whatever the
// directories above it allow.
std::string pathOfDescriptor(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

}  // namespace

int main(int /*argc*/, char* argv[]) {
    const int binary = ::open(VYNE_REAL_BINARY, O_RDONLY | O_CLOEXEC);
    // Left open across the exec: the dynamic loader opens it by that path.
    const int shim = ::open(VYNE_READ_FAULT_SHIM, O_RDONLY);
    if (binary < 0 || shim < 0) {
        std::perror("fault launcher: cannot open vyne or the read-fault library");
        return kCannotStart;
    }
    if (!dropRoot()) {
        std::perror("fault launcher: cannot drop root");
        return kCannotStart;
    }
    std::vector<std::string> variables;
    std::string asanOptions{kAsanLinkOrder};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (entry.starts_with("LD_PRELOAD=")) {
            continue;
        }
        if (entry.starts_with("ASAN_OPTIONS=")) {
            asanOptions = std::string{entry.substr(std::strlen("ASAN_OPTIONS="))} + ":" +
                          std::string{kAsanLinkOrder};
            continue;
        }
        variables.emplace_back(entry);
    }
    variables.push_back("LD_PRELOAD=" + pathOfDescriptor(shim));
    variables.push_back("ASAN_OPTIONS=" + asanOptions);
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);

    std::string name = VYNE_REAL_BINARY;
    argv[0] = name.data();
    ::fexecve(binary, argv, environment.data());
    std::perror("fault launcher: cannot start vyne");
    return kCannotStart;
}
