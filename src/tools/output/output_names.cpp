#include "tools/output/output_names.h"

#include <dirent.h>
#include <unistd.h>

#include "host/program_entry.h"
#include "tools/common/standard_streams.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

std::string withoutTrailingSlashes(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    return directory;
}

}  // namespace

std::string directoryPartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return withoutTrailingSlashes(slash == 0 ? "/" : path.substr(0, slash));
}

std::string namePartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void OutputNames::protectInput(const std::string& name) {
    struct stat status {};
    const bool standard = name == kStandardStreamName;
    if (standard ? ::fstat(STDIN_FILENO, &status) == 0 : ::stat(name.c_str(), &status) == 0) {
        protectInput(shownName(name, STDIN_FILENO), status);
    }
}

void OutputNames::protectInput(const std::string& shownName, const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        inputs_.emplace(FileIdentity::of(status), shownName);
    }
}

void OutputNames::refuseInput(const struct stat& target, const std::string& shownOutput) const {
    if (!S_ISREG(target.st_mode)) {
        return;
    }
    if (const auto input = inputs_.find(FileIdentity::of(target)); input != inputs_.end()) {
        throw ToolFailure(input->second + " and " + shownOutput + " are the same file");
    }
}

bool OutputNames::listDirectory(const std::string& directory) {
    const std::string key = withoutTrailingSlashes(directory);
    DIR* const listing = ::opendir(key.empty() ? "." : key.c_str());
    if (listing == nullptr) {
        return false;
    }
    std::unordered_set<std::string> names;
    while (const dirent* const entry = ::readdir(listing)) {
        names.emplace(entry->d_name);
    }
    ::closedir(listing);
    listed_[key] = std::move(names);
    return true;
}

void OutputNames::directoryMade(const std::string& directory) {
    listed_[withoutTrailingSlashes(directory)].clear();
}

const std::unordered_set<std::string>* OutputNames::namesListed(
    const std::string& directory) const {
    const auto found = listed_.find(withoutTrailingSlashes(directory));
    return found == listed_.end() ? nullptr : &found->second;
}

bool OutputNames::knownAbsent(const std::string& name) const {
    if (listed_.empty()) {
        return false;
    }
    const std::unordered_set<std::string>* const names = namesListed(directoryPartOf(name));
    const std::string base = namePartOf(name);
    return names != nullptr && !base.empty() && base != "." && base != ".." &&
           !names->contains(base);
}

}  // namespace vyne::tools
