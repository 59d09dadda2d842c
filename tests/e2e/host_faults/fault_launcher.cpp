// Starts vyne as the host-fault tests need it: with the read-fault library
// preloaded, and as the unprivileged user and group 65534 when started as
// root, so that file permissions hold. The process stays the same one, so
// signals and the exit status are vyne's own.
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

}  // namespace

int main(int /*argc*/, char* argv[]) {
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
    variables.push_back(std::string{"LD_PRELOAD="} + VYNE_READ_FAULT_SHIM);
    variables.push_back("ASAN_OPTIONS=" + asanOptions);
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);

    std::string binary = VYNE_REAL_BINARY;
    argv[0] = binary.data();
    ::execve(binary.c_str(), argv, environment.data());
    std::perror("fault launcher: cannot start vyne");
    return kCannotStart;
}
