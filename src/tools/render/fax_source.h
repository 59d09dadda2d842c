#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "services/record_reader.h"
#include "tools/common/standard_streams.h"
#include "tools/common/warn.h"
#include "tools/render/fax_input.h"

namespace vyne::tools {

// The input of a conversion, opened once: a regular file, standard input
// ("-"), or a FIFO or other stream (a process substitution is one), read
// with the viewer's record rules. A regular file can be read any number of
// times; a stream, and standard input, once.
class FaxSource {
public:
    static constexpr std::string_view kStandardInput = kStandardStreamName;

    // Throws ToolFailure when the input cannot be opened. The first read
    // warns when the data begin like a picture file of a known format.
    FaxSource(const std::string& path, Warn warn);
    ~FaxSource();
    FaxSource(const FaxSource&) = delete;
    FaxSource& operator=(const FaxSource&) = delete;

    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }
    // What the input is, as it was opened.
    const struct stat& status() const { return status_; }
    bool isStream() const { return kind_ == FaxBytes::Kind::Stream; }

    // A reader from the first byte. Throws ToolFailure for a second reader
    // of a stream.
    std::unique_ptr<RecordReader> open();

private:
    std::string displayName_;
    Warn warn_;
    bool warned_ = false;
    int descriptor_ = -1;
    bool owned_ = false;
    struct stat status_ {};
    FaxBytes::Kind kind_ = FaxBytes::Kind::Stream;
    bool taken_ = false;
};

}  // namespace vyne::tools
