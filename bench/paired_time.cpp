// Times two commands in turn, A B A B ..., each as a whole process with its
// standard output thrown away, after one run of each not counted; prints
// the median of the pairs' time ratios A / B, then the median wall times of
// A and of B in seconds:
//   paired_time PAIRS A [ARGS...] -- B [ARGS...]
// Pairs that follow each other share the machine's load of the moment, so
// the ratio holds where the times themselves move.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Wall seconds of one run; exits when the command cannot run or fails.
double timed(char** command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "paired_time: %s failed\n", command[0]);
        std::exit(1);
    }
    return took.count();
}

}  // namespace

int main(int argc, char** argv) {
    int split = 2;
    while (split < argc && std::strcmp(argv[split], "--") != 0) {
        ++split;
    }
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc < 5 || pairs < 1 || split == 2 || split >= argc - 1) {
        std::fprintf(stderr, "usage: paired_time PAIRS A [ARGS...] -- B [ARGS...]\n");
        return 2;
    }
    argv[split] = nullptr;
    char** const a = argv + 2;
    char** const b = argv + split + 1;
    timed(a);
    timed(b);
    std::vector<double> ratios;
    std::vector<double> timesA;
    std::vector<double> timesB;
    for (int i = 0; i < pairs; ++i) {
        timesA.push_back(timed(a));
        timesB.push_back(timed(b));
        ratios.push_back(timesA.back() / timesB.back());
    }
    std::printf("%.4f %.6f %.6f\n", median(ratios), median(timesA), median(timesB));
    return 0;
}
