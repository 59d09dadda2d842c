// The floor for any reader of a file: a plain loop of 64 KiB reads that
// touches every byte. Prints the seconds it took: read_floor FILE
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_floor FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int descriptor = open(argv[1], O_RDONLY);
    if (descriptor < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> buffer(64 * 1024);
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            sum += buffer[static_cast<std::size_t>(i)];
        }
    }
    close(descriptor);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %llu\n", took.count(), static_cast<unsigned long long>(sum & 1));
    return 0;
}
