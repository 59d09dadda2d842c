#pragma once

#include <optional>

namespace vyne::host {

struct WindowSize {
    int rows = 0;
    int columns = 0;
    int widthPixels = 0;  // zero where the terminal does not tell
    int heightPixels = 0;

    bool holdsGrid() const;
};

// The size of the terminal on fd; nothing where it is not known.
std::optional<WindowSize> windowSizeOf(int fd);
// The size of the terminal on fd, or the grid's own where it is not known.
WindowSize windowSizeOrGrid(int fd);

}  // namespace vyne::host
