#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "tools/picture_reader.h"

namespace vyne::tools {

// A picture file open for reading, PBM or PNG as its first bytes say; the
// name "-" stands for standard input.
class PictureFile {
public:
    static constexpr const char* kStandardInput = "-";

    // Throws ToolFailure when the file cannot be opened or is neither.
    explicit PictureFile(const std::string& name);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    PictureReader& reader() { return *reader_; }
    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

private:
    std::string displayName_;
    std::FILE* stream_ = nullptr;
    bool owned_ = false;
    std::unique_ptr<PictureReader> reader_;
};

}  // namespace vyne::tools
