#pragma once

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vyne::testing {

// The names of a directory in the order the host reads them, without "."
// and "..". A listing shows its files in this order.
inline std::vector<std::string> namesInReadOrder(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(directory.c_str());
    if (stream == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(stream);
    return names;
}

// Only the names that are in the set, kept in read order.
inline std::vector<std::string> keepOnly(const std::vector<std::string>& names,
                                         const std::set<std::string>& wanted) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (wanted.contains(name)) {
            kept.push_back(name);
        }
    }
    return kept;
}

// What a listing shows for names, in their order: the entry each maps to
// in `entries`. Names it does not map are not listed.
inline std::vector<std::string> listedEntries(const std::vector<std::string>& names,
                                              const std::map<std::string, std::string>& entries) {
    std::vector<std::string> listed;
    for (const std::string& name : names) {
        const auto entry = entries.find(name);
        if (entry != entries.end()) {
            listed.push_back(entry->second);
        }
    }
    return listed;
}

// Entries as a listing row shows them: one blank after each.
inline std::string listingRow(const std::vector<std::string>& entries) {
    std::string row;
    for (const std::string& entry : entries) {
        row += entry + ' ';
    }
    return row;
}

inline void makeFifo(const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); }

// A bound Unix socket; the descriptor stays open while the test runs.
class BoundSocket {
public:
    explicit BoundSocket(const std::filesystem::path& path)
        : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~BoundSocket() { ::close(descriptor_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int descriptor_;
};

// Whether taking away the read permission of a directory keeps this process
// from reading it: not so for root.
inline bool permissionsStopReading() { return ::geteuid() != 0; }

}  // namespace vyne::testing
