#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/pixel_protocol.h"
#include "model/screen_model.h"
#include "support/pixel_canvas.h"

namespace vyne::testing {

// A sixel terminal: the screen in pixels, the cursor, DECSDM, and the
// scrolling rule of xterm, where a graphics new line after a band that drew
// on the bottom text row scrolls the screen (or, with DECSDM, drops the rest
// of the image).
class SixelTerminal {
public:
    SixelTerminal(host::CellPixels cell, bool knowsDisplayMode)
        : cell_(cell),
          knowsDisplayMode_(knowsDisplayMode),
          screen_(ScreenModel::kColumns * cell.width, ScreenModel::kRows * cell.height,
                  kUntouched) {}

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
                ++printable_;
                ++i;
            } else if (bytes[i + 1] == '[') {
                i = control(bytes, i + 2);
            } else if (bytes[i + 1] == 'P') {
                const std::size_t end = bytes.find("\x1b\\", i);
                ASSERT_NE(end, std::string_view::npos) << "sixel without its string terminator";
                sixel(bytes.substr(i + 2, end - i - 2));
                i = end + 2;
            } else {
                ADD_FAILURE() << "unexpected escape " << bytes[i + 1];
                i += 2;
            }
        }
    }

    const Canvas& screen() const { return screen_; }
    int scrolls() const { return scrolls_; }
    int offScreen() const { return offScreen_; }
    int printable() const { return printable_; }
    bool displayMode() const { return displayMode_; }
    int images() const { return images_; }
    // Pixels inside an image's extent that no colour painted.
    int unpainted() const { return unpainted_; }

private:
    static constexpr std::uint32_t kColourBeforeAnyChosen = 0xFFFFFF;

    std::size_t control(std::string_view bytes, std::size_t i) {
        std::string parameters;
        while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) {
            parameters += bytes[i++];
        }
        const char final = i < bytes.size() ? bytes[i] : '\0';
        if (final == 'H') {
            int row = 1;
            int column = 1;
            if (!parameters.empty()) {
                std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
            }
            cursorRow_ = row;
            cursorColumn_ = column;
        } else if (parameters == "?80" && (final == 'h' || final == 'l')) {
            displayMode_ = final == 'h';
        } else {
            ADD_FAILURE() << "unexpected control sequence " << parameters << final;
        }
        return i + 1;
    }

    static int number(std::string_view text, std::size_t& i) {
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i++] - '0');
        }
        return value;
    }

    static std::vector<int> numbers(std::string_view text, std::size_t& i) {
        std::vector<int> values{number(text, i)};
        while (i < text.size() && text[i] == ';') {
            ++i;
            values.push_back(number(text, i));
        }
        return values;
    }

    void sixel(std::string_view body) {
        ++images_;
        std::size_t i = 0;
        const std::vector<int> parameters = numbers(body, i);
        ASSERT_LT(i, body.size());
        ASSERT_EQ(body[i], 'q') << "not a sixel string";
        ++i;
        const bool transparent = parameters.size() > 1 && parameters[1] == 1;
        const bool atHome = knowsDisplayMode_ && displayMode_;
        const int originX = atHome ? 0 : (cursorColumn_ - 1) * cell_.width;
        const int originY = atHome ? 0 : (cursorRow_ - 1) * cell_.height;
        const int bottomRowTop = (ScreenModel::kRows - 1) * cell_.height;
        std::map<int, std::uint32_t> registers;
        std::uint32_t colour = kColourBeforeAnyChosen;
        int x = 0;
        int bandTop = 0;
        int lowestDrawn = -1;
        int extentX = 0;
        int extentY = 0;
        painted_.assign(screen_.pixels.size(), false);
        while (i < body.size()) {
            const char c = body[i];
            if (c == '"') {
                ++i;
                const std::vector<int> raster = numbers(body, i);
                if (raster.size() >= 4) {
                    extentX = std::max(extentX, raster[2]);
                    extentY = std::max(extentY, raster[3]);
                }
            } else if (c == '#') {
                ++i;
                const std::vector<int> colourParameters = numbers(body, i);
                if (colourParameters.size() == 5) {
                    ASSERT_EQ(colourParameters[1], 2) << "only RGB colours are expected";
                    const auto channel = [](int percent) {
                        return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
                    };
                    registers[colourParameters[0]] = channel(colourParameters[2]) << 16 |
                                                     channel(colourParameters[3]) << 8 |
                                                     channel(colourParameters[4]);
                } else {
                    ASSERT_EQ(colourParameters.size(), 1U);
                    ASSERT_TRUE(registers.count(colourParameters[0]))
                        << "colour used before it was defined";
                    colour = registers[colourParameters[0]];
                }
            } else if (c == '$') {
                x = 0;
                ++i;
            } else if (c == '-') {
                if (lowestDrawn >= bottomRowTop) {
                    ++scrolls_;
                }
                x = 0;
                bandTop += 6;
                ++i;
            } else {
                int count = 1;
                if (c == '!') {
                    ++i;
                    count = number(body, i);
                    ASSERT_LT(i, body.size());
                }
                const char data = body[i++];
                ASSERT_GE(data, '?');
                ASSERT_LE(data, '~');
                const int bits = data - '?';
                extentX = std::max(extentX, x + count);
                extentY = std::max(extentY, bandTop + 6);
                for (int n = 0; n < count; ++n, ++x) {
                    for (int bit = 0; bit < 6; ++bit) {
                        if ((bits >> bit & 1) != 0) {
                            const int y = originY + bandTop + bit;
                            paint(originX + x, y, colour);
                            lowestDrawn = std::max(lowestDrawn, y);
                        }
                    }
                }
            }
        }
        for (int y = originY; y < std::min(originY + extentY, screen_.height); ++y) {
            for (int x = originX; x < std::min(originX + extentX, screen_.width); ++x) {
                unpainted_ += painted_[static_cast<std::size_t>(y * screen_.width + x)] ? 0 : 1;
            }
        }
        // Without P2=1 every position of the image that no colour painted
        // takes the background, register 0.
        if (!transparent) {
            for (int y = originY; y < std::min(originY + extentY, screen_.height); ++y) {
                for (int x = originX; x < std::min(originX + extentX, screen_.width); ++x) {
                    if (!painted_[static_cast<std::size_t>(y * screen_.width + x)]) {
                        screen_.at(x, y) = registers[0];
                    }
                }
            }
        }
    }

    void paint(int x, int y, std::uint32_t colour) {
        if (x >= screen_.width || y >= screen_.height) {
            ++offScreen_;
            return;
        }
        screen_.at(x, y) = colour;
        painted_[static_cast<std::size_t>(y * screen_.width + x)] = true;
    }

    host::CellPixels cell_;
    bool knowsDisplayMode_;
    Canvas screen_;
    std::vector<bool> painted_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool displayMode_ = false;
    int scrolls_ = 0;
    int offScreen_ = 0;
    int printable_ = 0;
    int images_ = 0;
    int unpainted_ = 0;
};

}  // namespace vyne::testing
