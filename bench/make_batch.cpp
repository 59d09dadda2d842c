// Writes the fixture's screens twice: as one fax data file, whole.dat, and
// cut into pieces at screen boundaries, each piece a fax data file of its
// own (piece-0000.dat, ...), so that the pieces hold the same screens as
// the whole file and about the same bytes:
//   make_batch DIR SCREENS PIECES
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fax_fixture.h"

namespace {

// Every file ends with one more character, which is never drawn, and
// Ctrl-Z.
constexpr const char* kDataEnd = "0\x1a";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_batch DIR SCREENS PIECES\n");
        return 2;
    }
    const std::string directory = argv[1];
    const int screens = std::atoi(argv[2]);
    const int pieces = std::atoi(argv[3]);
    if (screens < pieces || pieces < 1) {
        std::fprintf(stderr, "make_batch: need at least one screen a piece\n");
        return 2;
    }
    std::ofstream whole(directory + "/whole.dat", std::ios::binary);
    std::string chunk;
    int screen = 0;
    for (int piece = 0; piece < pieces; ++piece) {
        char name[32];
        std::snprintf(name, sizeof name, "/piece-%04d.dat", piece);
        std::ofstream part(directory + name, std::ios::binary);
        // The screens spread evenly over the pieces.
        const int last = static_cast<int>(static_cast<long long>(screens) * (piece + 1) / pieces);
        for (bool first = true; screen < last; ++screen, first = false) {
            const auto pixels = vyne::bench::fixtureScreen(screen);
            chunk.clear();
            vyne::bench::appendFaxScreen(chunk, pixels, first);
            part << chunk;
            chunk.clear();
            vyne::bench::appendFaxScreen(chunk, pixels, screen == 0);
            whole << chunk;
        }
        part << kDataEnd;
    }
    whole << kDataEnd;
    return 0;
}
