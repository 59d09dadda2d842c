#pragma once

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/child_program.h"
#include "tools/bitmap.h"
#include "tools/tool_process.h"

namespace vyne::testing {

// What a TIFF page says of itself.
struct TiffPage {
    Bitmap picture;
    std::uint16_t compression = 0;
    std::uint16_t photometric = 0;
    float xResolution = 0;
    float yResolution = 0;
    std::uint16_t resolutionUnit = 0;
    std::uint16_t pageNumber = 0;
    std::uint16_t pageCount = 0;
};

// Every page of a one-bit TIFF, read row by row through libtiff; a set bit
// is ink under min-is-white.
inline std::vector<TiffPage> loadTiffPages(const std::filesystem::path& path) {
    TIFF* const tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr) {
        throw std::runtime_error("not a TIFF: " + path.string());
    }
    std::vector<TiffPage> pages;
    do {
        TiffPage page;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &page.compression);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &page.photometric);
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &page.xResolution);
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &page.yResolution);
        TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &page.resolutionUnit);
        TIFFGetField(tiff, TIFFTAG_PAGENUMBER, &page.pageNumber, &page.pageCount);
        page.picture = Bitmap(static_cast<int>(width), static_cast<int>(height));
        std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) {
                TIFFClose(tiff);
                throw std::runtime_error("damaged TIFF row");
            }
            for (std::uint32_t x = 0; x < width; ++x) {
                page.picture.set(static_cast<int>(x), static_cast<int>(y),
                                 packedPixel(row.data(), static_cast<int>(x)));
            }
        }
        pages.push_back(std::move(page));
    } while (TIFFReadDirectory(tiff) != 0);
    TIFFClose(tiff);
    return pages;
}

// What a program writes on its standard output, "" when it could not run.
inline std::string commandOutput(const std::vector<std::string>& words) {
    ChildLaunch launch;
    launch.words = words;
    return outputOf(std::move(launch)).out;
}

// A program's wait status, -1 when it could not run; its output is dropped.
inline int commandStatus(const std::vector<std::string>& words) {
    ChildLaunch launch;
    launch.words = words;
    return outputOf(std::move(launch)).status;
}

// Every page of a PDF drawn by pdftoppm at a fax's normal-mode resolution,
// 204 x 98 dots per inch, in black and white.
inline std::vector<Bitmap> rasterisePdf(const std::filesystem::path& path) {
    const std::filesystem::path directory = path.parent_path() / (path.stem().string() + "-drawn");
    std::filesystem::create_directories(directory);
    if (commandStatus({"pdftoppm", "-rx", "204", "-ry", "98", "-mono", path.string(),
                       (directory / "page").string()}) != 0) {
        throw std::runtime_error("pdftoppm failed on " + path.string());
    }
    // pdftoppm numbers its files with as many digits as the last page needs.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Bitmap> pages;
    for (const auto& file : files) {
        pages.push_back(loadRawPbm(file));
    }
    std::filesystem::remove_all(directory);
    return pages;
}

// The screens of a stacked picture, 192 rows each.
inline std::vector<Bitmap> screensOf(const Bitmap& stacked, int screenRows) {
    std::vector<Bitmap> screens;
    for (int top = 0; top < stacked.height; top += screenRows) {
        Bitmap screen(stacked.width, screenRows);
        for (int y = 0; y < screenRows; ++y) {
            for (int x = 0; x < stacked.width; ++x) {
                screen.set(x, y, stacked.ink(x, top + y));
            }
        }
        screens.push_back(std::move(screen));
    }
    return screens;
}

}  // namespace vyne::testing
