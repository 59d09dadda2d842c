#pragma once

#include <string>

namespace vyne::tools {

// Temporary files that a signal which would end the program removes before
// the program ends by that signal, from whichever thread it comes to.
namespace interrupt_cleanup {

// Sets the handlers of every signal whose default action ends the program
// (but SIGKILL and SIGSTOP, which cannot be caught), once, at the start of
// a tool, before any thread. A signal that is ignored, or already handled,
// when the tool starts is left so: nohup's and trap's choices hold.
void install();

// A file created beside a name and known to the handlers until it is
// given that name or removed.
class TemporaryFile {
public:
    // Creates a new file in the directory of besideName, named ".vyne-"
    // and six random letters, open for reading and writing with mode
    // 0600. On failure descriptor() is -1 and error() tells errno.
    explicit TemporaryFile(const std::string& besideName);
    // Gives the unnamed file open as unnamed (made with O_TMPFILE) such a
    // name beside besideName; the descriptor stays the caller's. On
    // failure error() tells errno.
    TemporaryFile(const std::string& besideName, int unnamed);
    // Removes the file unless it was renamed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int descriptor() const { return descriptor_; }
    int error() const { return error_; }
    // Hands the descriptor over; the file stays known by its name.
    int releaseDescriptor();
    // Gives the file the name target; 0, or errno when the rename failed.
    int renameTo(const std::string& target);

private:
    bool claimSlot();
    void forget();

    std::string name_;
    int descriptor_ = -1;
    int error_ = 0;
    int slot_ = -1;
};

}  // namespace interrupt_cleanup
}  // namespace vyne::tools
