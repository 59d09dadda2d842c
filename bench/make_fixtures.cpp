// Writes a large fax data file and the same picture as a sixel image:
//   make_fixtures DIR MEGABYTES
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fax_fixture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fixtures DIR MEGABYTES\n");
        return 2;
    }
    const std::string directory = argv[1];
    const double megabytes = std::atof(argv[2]);
    const auto wanted = static_cast<std::size_t>(megabytes * 1024 * 1024);

    std::ofstream fax(directory + "/big.dat", std::ios::binary);
    std::string sixelBody;
    std::size_t written = 0;
    int screens = 0;
    std::string chunk;
    while (written < wanted) {
        const auto pixels = vyne::bench::fixtureScreen(screens);
        chunk.clear();
        vyne::bench::appendFaxScreen(chunk, pixels, screens == 0);
        vyne::bench::appendSixelScreen(sixelBody, pixels);
        fax.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
        ++screens;
    }
    // The data end with one more character, which is never drawn, and Ctrl-Z.
    fax.write("0\x1a", 2);

    std::ofstream sixel(directory + "/big.six", std::ios::binary);
    sixel << vyne::bench::sixelHeader(vyne::bench::kScreenWidth,
                                      vyne::bench::kScreenHeight * screens)
          << sixelBody << vyne::bench::sixelTrailer();
    std::printf("%d screens, %zu bytes of fax data, %zu bytes of sixel\n", screens, written + 2,
                sixelBody.size());
    return 0;
}
