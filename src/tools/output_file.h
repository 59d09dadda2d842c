#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vyne::tools {

// A file that appears under its name only once it is complete: it is
// written as a temporary file beside that name and renamed at commit; if it
// is never committed, the temporary file is removed. The name "-" stands
// for standard output, written directly.
class OutputFile {
public:
    static constexpr std::string_view kStandardOutput = "-";

    // Throws ToolFailure when the file cannot be created.
    explicit OutputFile(std::string name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws ToolFailure when the bytes cannot be written.
    void write(const void* bytes, std::size_t count);
    std::FILE* stream() { return stream_; }

    // Writes bytes again at offset from the start, then goes on at the end.
    // Throws ToolFailure.
    void rewrite(long offset, const void* bytes, std::size_t count);
    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

    // Flushes and closes the file and gives it its name. Throws ToolFailure.
    void commit();

private:
    bool toStandardOutput() const { return name_ == kStandardOutput; }
    void useLargeBuffer();
    void discard();

    std::string name_;
    std::string displayName_;
    std::string temporaryName_;
    std::FILE* stream_ = nullptr;
    std::vector<char> buffer_;
    bool committed_ = false;
};

}  // namespace vyne::tools
