#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/common/standard_streams.h"
#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A picture file open for reading, PBM, PNG or TIFF (or BigTIFF) as its
// first bytes say; the name "-" stands for standard input. Every page of
// a TIFF is read in turn, or only the page chosen (from 1); the others
// have only page 1. Rows are read up to columnLimit pixels.
class PictureFile {
public:
    static constexpr std::string_view kStandardInput = kStandardStreamName;
    static constexpr std::uint32_t kWholeRows = UINT32_MAX;

    // Throws ToolFailure when the file cannot be opened or is neither.
    explicit PictureFile(const std::string& name, std::optional<std::uint32_t> page = std::nullopt,
                         std::uint32_t columnLimit = kWholeRows);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // The page being read.
    PictureReader& reader() { return *reader_; }
    // Goes on to the next page unless a page was chosen; false after the
    // last. Throws ToolFailure when the next page is damaged.
    bool nextPage() { return !pageChosen_ && reader_->nextPage(); }
    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

private:
    std::unique_ptr<PictureReader> openReader(std::uint32_t page, std::uint32_t columnLimit);
    void closeStreams();

    std::string displayName_;
    bool pageChosen_;
    std::FILE* stream_ = nullptr;
    bool owned_ = false;
    // A TIFF from a stream that cannot seek, copied.
    std::FILE* copy_ = nullptr;
    std::unique_ptr<PictureReader> reader_;
};

}  // namespace vyne::tools
