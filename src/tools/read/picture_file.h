#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A picture file open for reading, PBM, PNG or TIFF as its first bytes
// say; the name "-" stands for standard input. page (from 1) chooses a page
// of a TIFF; the others have only page 1.
class PictureFile {
public:
    static constexpr const char* kStandardInput = "-";

    // Throws ToolFailure when the file cannot be opened or is neither.
    explicit PictureFile(const std::string& name, std::uint32_t page = 1);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    PictureReader& reader() { return *reader_; }
    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

private:
    std::unique_ptr<PictureReader> openReader(std::uint32_t page);
    void closeStreams();

    std::string displayName_;
    std::FILE* stream_ = nullptr;
    bool owned_ = false;
    // A TIFF from a stream that cannot seek, copied.
    std::FILE* copy_ = nullptr;
    std::unique_ptr<PictureReader> reader_;
};

}  // namespace vyne::tools
