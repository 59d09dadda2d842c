#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/common/standard_streams.h"
#include "tools/output/interrupt_cleanup.h"
#include "tools/output/output_names.h"

namespace vyne::tools {

// A file that appears under its name only once it is complete. A new file
// is written unnamed (O_TMPFILE, where the file system has it) and linked
// under its name at commit; a file that is there already is written as a
// temporary file beside it and renamed over it, keeping its mode. What is
// never committed, or is cut short by a signal that ends the program,
// leaves nothing behind. A name that is a symbolic link is written through:
// the file it leads to is the one replaced. The name "-" stands for
// standard output, and a name of an open descriptor (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N) for that descriptor, written into as it
// stands, at its offset; a name that leads to something other than a
// regular file (a device, a FIFO) is opened as it is. None of these is
// ever replaced. No output replaces an input of its run.
class OutputFile {
public:
    static constexpr std::string_view kStandardOutput = kStandardStreamName;

    // Throws ToolFailure when the file cannot be created, or would be one
    // of the inputs that names protects.
    OutputFile(std::string name, const OutputNames& names);
    // With no input to protect.
    explicit OutputFile(std::string name) : OutputFile(std::move(name), OutputNames()) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether what is written can be gone back on with rewrite(): only for
    // a file that is replaced or made.
    bool canGoBack() const { return route_ == Route::Replacement; }

    // Throws ToolFailure when the bytes cannot be written.
    void write(const void* bytes, std::size_t count);
    std::FILE* stream() { return stream_; }
    // A stream that can seek, for writers that go back: what is written
    // into a descriptor or in place is then gathered in an unnamed
    // temporary file and copied out at commit. Throws ToolFailure.
    std::FILE* seekableStream();

    // Writes bytes again at offset from the start, then goes on at the end.
    // Throws ToolFailure.
    void rewrite(long offset, const void* bytes, std::size_t count);
    // The name to show in messages.
    const std::string& displayName() const { return displayName_; }

    // Flushes and closes the file and gives it its name. Throws ToolFailure.
    void commit();

private:
    // How the bytes reach the name.
    enum class Route { Replacement, StandardOutput, Descriptor, InPlace };

    void replace(const std::string& target, const struct stat* existing);
    void openDescriptor(int descriptor);
    void openInPlace();
    void useLargeBuffer();
    void discard();
    void copyGatheredOutput();
    void giveTheName();
    [[noreturn]] void fail(const std::string& what, int error) const;

    std::string name_;
    // Where the file goes: the name, or the file that a link there leads to.
    std::string target_;
    std::string displayName_;
    // A descriptor closed with its holder, also when a constructor throws.
    class OwnedDescriptor {
    public:
        OwnedDescriptor() = default;
        ~OwnedDescriptor();
        OwnedDescriptor(const OwnedDescriptor&) = delete;
        OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
        void reset(int descriptor) { descriptor_ = descriptor; }
        int get() const { return descriptor_; }

    private:
        int descriptor_ = -1;
    };

    // The file being made, unnamed until commit; or the temporary file
    // that replaces target_.
    OwnedDescriptor unnamed_;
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
