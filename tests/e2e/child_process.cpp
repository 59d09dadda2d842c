#include "e2e/child_process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vyne::e2e {

namespace {

constexpr std::uint64_t kKibibyte = 1024;

std::optional<std::string> contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after "label" at the start of a line of text.
std::optional<std::uint64_t> field(const std::string& text, std::string_view label) {
    for (std::size_t line = 0; line < text.size();) {
        const std::size_t end = std::min(text.find('\n', line), text.size());
        const std::string_view current(text.data() + line, end - line);
        if (current.starts_with(label)) {
            std::string_view number = current.substr(label.size());
            number.remove_prefix(std::min(number.find_first_not_of(" \t"), number.size()));
            std::uint64_t value = 0;
            const auto parsed =
                std::from_chars(number.data(), number.data() + number.size(), value);
            if (parsed.ec == std::errc{}) {
                return value;
            }
        }
        line = end + 1;
    }
    return std::nullopt;
}

std::filesystem::path processDirectory(pid_t process) {
    return std::filesystem::path("/proc") / std::to_string(process);
}

}  // namespace

std::optional<pid_t> onlyChild() { return onlyChildOf(::getpid()); }

std::optional<pid_t> onlyChildOf(pid_t ofParent) {
    std::optional<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        pid_t process = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), process).ec != std::errc{}) {
            continue;
        }
        const std::optional<std::string> stat = contentsOf(entry.path() / "stat");
        if (!stat) {
            continue;
        }
        // "pid (command) state ppid ...": the command may hold blanks and
        // parentheses, so the fields are counted from the last ")".
        const std::size_t close = stat->rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat->substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == ofParent && state != 'Z') {
            if (found) {
                return std::nullopt;
            }
            found = process;
        }
    }
    return found;
}

std::optional<std::uint64_t> openFilePosition(pid_t process, std::string_view name) {
    const std::filesystem::path directory = processDirectory(process);
    const std::string suffix = "/" + std::string{name};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory / "fd", error)) {
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(entry.path(), unreadable);
        if (unreadable || !target.ends_with(suffix)) {
            continue;
        }
        const std::optional<std::string> info =
            contentsOf(directory / "fdinfo" / entry.path().filename());
        if (info) {
            return field(*info, "pos:");
        }
    }
    return std::nullopt;
}

std::optional<char> processState(pid_t process) {
    const std::optional<std::string> stat = contentsOf(processDirectory(process) / "stat");
    // The state follows the command name, which stands in parentheses and
    // may hold any character, ")" too.
    const std::size_t close = stat ? stat->rfind(") ") : std::string::npos;
    if (close == std::string::npos || close + 2 >= stat->size()) {
        return std::nullopt;
    }
    return (*stat)[close + 2];
}

std::optional<std::uint64_t> bytesReadBy(pid_t process) {
    const std::optional<std::string> io = contentsOf(processDirectory(process) / "io");
    if (!io) {
        return std::nullopt;
    }
    return field(*io, "rchar:");
}

std::uint64_t peakResidentBytesOfWaitedChildren() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * kKibibyte;
}

}  // namespace vyne::e2e
