#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace vyne::testing {

// A FIFO and a thread that writes bytes into it once a reader opens it,
// then holds it open until told to close it. A reader that never comes is
// stood in for at destruction, so the thread always ends.
class FifoWriter {
public:
    FifoWriter(std::filesystem::path path, std::string bytes, bool closeWhenWritten = true)
        : path_(std::move(path)) {
        ::mkfifo(path_.c_str(), 0600);
        thread_ = std::thread([this, bytes = std::move(bytes), closeWhenWritten] {
            // A reader gone early makes the write fail, not the test end.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            const int descriptor = ::open(path_.c_str(), O_WRONLY);
            for (std::size_t at = 0; descriptor >= 0 && at < bytes.size();) {
                const ssize_t wrote = ::write(descriptor, bytes.data() + at, bytes.size() - at);
                if (wrote <= 0) {
                    break;
                }
                at += static_cast<std::size_t>(wrote);
            }
            written_ = true;
            if (!closeWhenWritten) {
                while (!release_) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        });
    }
    // The bytes not taken are read away here, so that the thread ends
    // whether a reader came or went early.
    ~FifoWriter() {
        release_ = true;
        if (!written_) {
            const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            std::array<char, 1 << 16> away{};
            while (!written_) {
                if (reader < 0 || ::read(reader, away.data(), away.size()) <= 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            thread_.join();
            if (reader >= 0) {
                ::close(reader);
            }
        } else {
            thread_.join();
        }
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    bool written() const { return written_; }
    // Closes the FIFO once everything is written, if it was held open.
    void release() { release_ = true; }

private:
    std::filesystem::path path_;
    std::atomic<bool> written_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};

}  // namespace vyne::testing
