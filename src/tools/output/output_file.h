#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/output/interrupt_cleanup.h"

namespace vyne::tools {

// A file that appears under its name only once it is complete: it is
// written as a temporary file beside that name and renamed at commit; if it
// is never committed, or an interrupting signal ends the program, the
// temporary file is removed. A name that is a symbolic link is written
// through: the file it leads to is the one replaced. A replaced file's mode
// is kept. The name "-" stands for standard output, written directly; so
// is a name that leads to something other than a regular file (a device, a
// FIFO, /dev/stdout on a pipe), which is opened as it is and never replaced.
class OutputFile {
public:
    static constexpr std::string_view kStandardOutput = "-";

    // Whether what is written under the name can be gone back on with
    // rewrite(): false for standard output and for what is written directly.
    static bool canGoBack(const std::string& name);

    // Throws ToolFailure when the file cannot be created.
    explicit OutputFile(std::string name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws ToolFailure when the bytes cannot be written.
    void write(const void* bytes, std::size_t count);
    std::FILE* stream() { return stream_; }
    // A stream that can seek, for writers that go back: standard output, or
    // a file written directly, is then gathered in an unnamed temporary file and copied out at
    // commit. Throws ToolFailure.
    std::FILE* seekableStream();

    // A path by which a library that writes a whole file by its name can
    // write this one from its start, as long as nothing was written to it
    // here: the temporary file as /proc/self/fd shows it. None for standard
    // output, for a file written directly, and where /proc is not there.
    std::optional<std::string> pathForWholeWrite() const;

    // Writes bytes again at offset from the start, then goes on at the end.
    // Throws ToolFailure.
    void rewrite(long offset, const void* bytes, std::size_t count);
    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

    // Flushes and closes the file and gives it its name. Throws ToolFailure.
    void commit();

private:
    // How the bytes reach the name.
    enum class Route { Replacement, StandardOutput, InPlace };

    void openInPlace();
    void useLargeBuffer();
    void discard();
    void copyGatheredOutput();

    std::string name_;
    // Where the file goes: the name, or the file that a link there leads to.
    std::string target_;
    std::string displayName_;
    std::unique_ptr<interrupt_cleanup::TemporaryFile> temporary_;
    Route route_ = Route::Replacement;
    std::FILE* stream_ = nullptr;
    // While the output is gathered, the stream it is copied to at commit.
    std::FILE* direct_ = nullptr;
    bool gathered_ = false;
    std::unique_ptr<char[]> buffer_;
    bool committed_ = false;
};

}  // namespace vyne::tools
