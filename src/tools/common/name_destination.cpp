#include "tools/common/name_destination.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace vyne::tools {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
constexpr std::size_t kMostDescriptorDigits = 9;

// The device of /proc, whose links to descriptors are told apart from
// other links.
std::optional<dev_t> procDevice() {
    static const std::optional<dev_t> device = []() -> std::optional<dev_t> {
        struct stat status {};
        if (::stat("/proc/self", &status) != 0) {
            return std::nullopt;
        }
        return status.st_dev;
    }();
    return device;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The descriptor that a link of /proc names, as /proc/self/fd/N,
// /proc/PID/fd/N or /proc/thread-self/fd/N of this process shows it (or
// /dev/fd/N, which leads there); -1 for any other.
int descriptorNamed(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!allDigits(base) || base.size() > kMostDescriptorDigits) {
        return -1;
    }
    const std::string directory =
        slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(directory.c_str(), resolved.data()) == nullptr) {
        return -1;
    }
    const std::string_view real(resolved.data());
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (real.substr(0, own.size()) != own) {
        return -1;
    }
    const std::string_view rest = real.substr(own.size());
    constexpr std::string_view kFd = "fd";
    constexpr std::string_view kTask = "task/";
    const bool threads = rest.substr(0, kTask.size()) == kTask && rest.size() > kTask.size() + 3 &&
                         rest.substr(rest.size() - 3) == "/fd" &&
                         allDigits(rest.substr(kTask.size(), rest.size() - kTask.size() - 3));
    if (rest != kFd && !threads) {
        return -1;
    }
    return std::atoi(base.c_str());
}

}  // namespace

Destination destinationOf(const std::string& name) {
    Destination destination;
    std::string path = name;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        destination.path = path;
        if (::lstat(path.c_str(), &destination.status) != 0) {
            // Whatever keeps the name from being looked at stops its
            // creation too, and is told then.
            destination.kind = Destination::Kind::Nothing;
            return destination;
        }
        if (S_ISREG(destination.status.st_mode)) {
            destination.kind = Destination::Kind::Regular;
            return destination;
        }
        if (!S_ISLNK(destination.status.st_mode)) {
            destination.kind = Destination::Kind::Other;
            destination.path = name;
            return destination;
        }
        if (destination.status.st_dev == procDevice()) {
            if (const int descriptor = descriptorNamed(path); descriptor >= 0) {
                destination.kind = Destination::Kind::Descriptor;
                destination.descriptor = descriptor;
                return destination;
            }
        }
        std::array<char, PATH_MAX> text{};
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (length <= 0) {
            destination.kind = Destination::Kind::Nothing;
            return destination;
        }
        std::string next(text.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (next.front() != '/' && slash != std::string::npos) {
            next.insert(0, path, 0, slash + 1);
        }
        path = next;
    }
    destination.kind = Destination::Kind::TooManyLinks;
    return destination;
}

}  // namespace vyne::tools
