// Runs a command with this program's standard streams, writes its peak
// resident memory in KiB into the file REPORT, and exits as it did:
//   peak_memory REPORT COMMAND [ARGS...]
// A test cannot take the figure itself: a child forked from the test
// starts out with the test's own pages counted as its peak.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_memory REPORT COMMAND [ARGS...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return 127;
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr) {
        return 127;
    }
    std::fprintf(report, "%ld\n", usage.ru_maxrss);
    std::fclose(report);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
