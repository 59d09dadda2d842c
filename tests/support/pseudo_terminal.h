#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

namespace vyne::testing {

// A pseudo-terminal pair: the program under test uses the terminal side,
// the test plays the terminal on the other.
class PseudoTerminal {
public:
    PseudoTerminal() {
        if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) {
            master_ = -1;
            terminal_ = -1;
        }
    }
    ~PseudoTerminal() {
        for (const int fd : {master_, terminal_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool open() const { return terminal_ >= 0; }
    // The terminal side, as a program sees it.
    int terminal() const { return terminal_; }
    // The side the test reads the program's output from and types into.
    int master() const { return master_; }

    termios settings() const {
        termios settings{};
        ::tcgetattr(terminal_, &settings);
        return settings;
    }

    bool resize(unsigned short rows, unsigned short columns) const {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        return ::ioctl(master_, TIOCSWINSZ, &size) == 0;
    }

    // What has been written to the terminal side, read until nothing more
    // comes for `quiet`.
    std::string written(std::chrono::milliseconds quiet = std::chrono::milliseconds(50)) const {
        std::string out;
        std::array<char, 256> bytes{};
        pollfd in{master_, POLLIN, 0};
        while (::poll(&in, 1, static_cast<int>(quiet.count())) > 0) {
            const ssize_t count = ::read(master_, bytes.data(), bytes.size());
            if (count <= 0) {
                break;
            }
            out.append(bytes.data(), static_cast<std::size_t>(count));
        }
        return out;
    }

    // The same, but first waiting for at least `atLeast` bytes, for as long
    // as `deadline`: a test that knows what must come need not count on it
    // all coming within one quiet period. What comes after them, until
    // nothing more comes for `quiet`, is read too, so that a comparison
    // still sees bytes written too many.
    std::string written(std::size_t atLeast,
                        std::chrono::milliseconds deadline = std::chrono::seconds(2),
                        std::chrono::milliseconds quiet = std::chrono::milliseconds(50)) const {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until = Clock::now() + deadline;
        std::string out;
        std::array<char, 256> bytes{};
        pollfd in{master_, POLLIN, 0};
        while (out.size() < atLeast) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0 || ::poll(&in, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            const ssize_t count = ::read(master_, bytes.data(), bytes.size());
            if (count <= 0) {
                break;
            }
            out.append(bytes.data(), static_cast<std::size_t>(count));
        }
        return out + written(quiet);
    }

private:
    int master_ = -1;
    int terminal_ = -1;
};

// Equal in every field that a program may change.
inline bool sameTerminalSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

}  // namespace vyne::testing
