// Starts the viewer in a pseudo-terminal and measures what a user feels:
//   pty_probe VYNE DIR answer|silent
//   pty_probe VYNE DIR stream NAME
// answer: the probe answers the terminal queries (device attributes, cell
// size) as a plain terminal would; silent: it answers nothing.
// Prints, one per line: the milliseconds from the start to the banner being
// written, then the CPU milliseconds the viewer used while waiting five
// seconds at the file prompt, at the help prompt and at a screen pause,
// then the bytes the viewer sent for one character typed at the file
// prompt on the text screen and on the graphics screen, then its peak
// resident memory in KiB.
// stream: the viewer shows the file NAME of DIR from its first byte to its
// last without a pause (one band, clipped at the page's edge, never ends
// a screen); prints the seconds that took, then the viewer's peak resident
// memory in KiB.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int master = -1;
    bool answer = true;
    std::string output;

    // Reads what the viewer wrote for up to timeoutMs, answering its queries.
    void pump(int timeoutMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) {
                return;
            }
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, static_cast<int>(left.count())) <= 0) {
                return;
            }
            char buffer[65536];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) {
                return;
            }
            const std::size_t before = output.size();
            output.append(buffer, static_cast<std::size_t>(got));
            if (answer) {
                answerQueries(before);
            }
        }
    }

    bool waitFor(const std::string& text, int timeoutMs, std::size_t from = 0) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (output.find(text, from) == std::string::npos) {
            if (Clock::now() > until) {
                return false;
            }
            pump(5);
        }
        return true;
    }

    void answerQueries(std::size_t from) {
        const std::string fresh = output.substr(from > 8 ? from - 8 : 0);
        if (fresh.find("\x1b[16t") != std::string::npos) {
            send("\x1b[6;16;8t");
        }
        if (fresh.find("\x1b[c") != std::string::npos ||
            fresh.find("\x1b[0c") != std::string::npos) {
            send("\x1b[?62;22c");
        }
    }

    void send(const std::string& bytes) const {
        if (write(master, bytes.data(), bytes.size()) < 0) {
            std::perror("write");
        }
    }

    // CPU time used so far, in milliseconds, from /proc.
    double cpuMs() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = all.rfind(')');
        std::istringstream fields(all.substr(close + 2));
        std::string field;
        unsigned long long user = 0;
        unsigned long long system = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) {
                user = std::stoull(field);
            } else if (index == 15) {
                system = std::stoull(field);
                break;
            }
        }
        return static_cast<double>(user + system) * 1000.0 /
               static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    double idleCpuMs(int seconds) {
        const double before = cpuMs();
        pump(seconds * 1000);
        return cpuMs() - before;
    }

    std::size_t bytesForKey(const std::string& key) {
        pump(300);
        const std::size_t before = output.size();
        send(key);
        pump(300);
        return output.size() - before;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool streaming = argc == 5 && std::strcmp(argv[3], "stream") == 0;
    if (argc != 4 && !streaming) {
        std::fprintf(stderr, "usage: pty_probe VYNE DIR answer|silent|stream NAME\n");
        return 2;
    }
    Child child;
    child.answer = std::strcmp(argv[3], "silent") != 0;
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    const auto start = Clock::now();
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        if (chdir(argv[2]) != 0) {
            _exit(127);
        }
        setenv("TERM", "xterm-256color", 1);
        unsetenv("TMUX");
        unsetenv("KITTY_WINDOW_ID");
        unsetenv("TERM_PROGRAM");
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    if (!child.waitFor("Vers", 5000)) {
        std::fprintf(stderr, "pty_probe: no banner\n");
        kill(child.pid, SIGKILL);
        return 1;
    }
    const double bannerMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    child.pump(300);
    if (streaming) {
        constexpr int kStreamTimeoutMs = 600000;
        child.send(std::string(argv[4]) + "\r\r");
        const auto streamStart = Clock::now();
        // The end of the file brings the pause of its only screen.
        if (!child.waitFor("Screen", kStreamTimeoutMs)) {
            std::fprintf(
                stderr, "pty_probe: the screen pause never came; last written: %s\n",
                child.output
                    .substr(child.output.size() - std::min<std::size_t>(child.output.size(), 200))
                    .c_str());
            kill(child.pid, SIGKILL);
            return 1;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - streamStart).count();
        child.send(" ");
        if (!child.waitFor("End [", kStreamTimeoutMs)) {
            std::fprintf(stderr, "pty_probe: the end prompt never came\n");
            kill(child.pid, SIGKILL);
            return 1;
        }
        child.send("n\r");
        int status = 0;
        rusage usage{};
        wait4(child.pid, &status, 0, &usage);
        std::printf("%.2f\n%ld\n", seconds, usage.ru_maxrss);
        return 0;
    }

    const double atPrompt = child.idleCpuMs(5);
    const std::size_t textKey = child.bytesForKey("x");
    child.send("\x7f\r");  // erase it; an empty answer brings the help prompt
    child.pump(300);
    const double atHelp = child.idleCpuMs(5);
    child.send(" ");
    child.pump(300);
    child.send("BIG.DAT\r\r");
    child.waitFor("Screen", 5000);
    child.pump(300);
    const double atPause = child.idleCpuMs(5);
    child.send("\x1b");
    child.pump(300);
    const std::size_t graphicsKey = child.bytesForKey("n");
    child.send("\r");
    child.pump(500);

    int status = 0;
    rusage usage{};
    kill(child.pid, SIGTERM);
    wait4(child.pid, &status, 0, &usage);
    std::printf("%.1f\n%.1f\n%.1f\n%.1f\n%zu\n%zu\n%ld\n", bannerMs, atPrompt, atHelp, atPause,
                textKey, graphicsKey, usage.ru_maxrss);
    return 0;
}
