// Decodes a sixel file with libsixel's decoder and prints the time the
// decoding took, in seconds, leaving out reading the file and writing
// nothing: sixel_decode FILE
#include <sixel.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sixel_decode FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0;
    int height = 0;
    int colours = 0;
    const auto start = std::chrono::steady_clock::now();
    const SIXELSTATUS status =
        sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels, &width, &height,
                         &palette, &colours, nullptr);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (SIXEL_FAILED(status)) {
        std::fprintf(stderr, "sixel_decode: decoding failed\n");
        return 1;
    }
    std::printf("%.6f %d %d\n", took.count(), width, height);
    free(pixels);
    free(palette);
    return 0;
}
