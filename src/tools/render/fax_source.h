#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/record_reader.h"
#include "tools/common/warn.h"
#include "tools/render/progress_line.h"

namespace vyne::tools {

// The input of a conversion: a regular file, standard input ("-"), or a
// FIFO or other stream (a process substitution is one), read with the
// viewer's record rules. A regular file can be read any number of times; a
// stream once, unless it is kept first.
class FaxSource {
public:
    static constexpr const char* kStandardInput = "-";

    // Throws ToolFailure when the input cannot be opened. The first read
    // warns when the data begin like a picture file of a known format.
    FaxSource(std::string path, Warn warn);
    ~FaxSource();
    FaxSource(const FaxSource&) = delete;
    FaxSource& operator=(const FaxSource&) = delete;

    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

    // A reader from the first byte. Throws ToolFailure for a second reader
    // of a stream that was not kept.
    std::unique_ptr<RecordReader> open();

    // Reads a stream to its end into an unnamed temporary file, so that it
    // can be read again; nothing for a regular file. Throws ToolFailure.
    void keep(ProgressLine& progress);

private:
    std::string path_;
    std::string displayName_;
    Warn warn_;
    bool warned_ = false;
    // A regular file as opened to check it, for the first reader.
    std::unique_ptr<ByteSource> first_;
    // A stream's descriptor, then that of the file it is kept in.
    int stream_ = -1;
    bool ownsStream_ = false;
    bool streamTaken_ = false;
    int kept_ = -1;
    std::uint64_t keptSize_ = 0;
};

}  // namespace vyne::tools
