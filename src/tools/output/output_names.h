#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vyne::tools {

// A file as the system knows it, whatever name leads to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity of(const struct stat& status) { return {status.st_dev, status.st_ino}; }
    bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& file) const {
        return std::hash<ino_t>()(file.inode) ^ (std::hash<dev_t>()(file.device) << 1);
    }
};

// What a run knows of the files it reads and of the names it writes. No
// output replaces one of the inputs, as cp never copies a file onto
// itself. A name in a directory that the run has listed, or made, and
// found absent is created without a look of its own.
class OutputNames {
public:
    // An input by its name, links followed ("-" is standard input), or by
    // what it was found to be; shownName is how messages name it. Only
    // regular files are kept: nothing else loses data by being written to.
    // A name that cannot be looked at is left out, as it cannot be read.
    void protectInput(const std::string& name);
    void protectInput(const std::string& shownName, const struct stat& status);

    // Throws ToolFailure "'input' and 'output' are the same file" when the
    // file that the output shown as shownOutput would replace is an input.
    void refuseInput(const struct stat& target, const std::string& shownOutput) const;

    // Reads the names of the directory ("" for the current one) once;
    // false when it cannot be read.
    bool listDirectory(const std::string& directory);
    // The directory was made by this run: nothing is in it.
    void directoryMade(const std::string& directory);
    // The names found in the directory; none when it was not listed.
    const std::unordered_set<std::string>* namesListed(const std::string& directory) const;

    // Whether the name was absent when its directory was listed or made.
    bool knownAbsent(const std::string& name) const;

private:
    std::unordered_map<FileIdentity, std::string, FileIdentityHash> inputs_;
    std::unordered_map<std::string, std::unordered_set<std::string>> listed_;
};

// The directory part of a path as listDirectory takes it, without the
// slashes at its end ("" for a bare name, "/" for the root), and the name
// in it.
std::string directoryPartOf(const std::string& path);
std::string namePartOf(const std::string& path);

}  // namespace vyne::tools
