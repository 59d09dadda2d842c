#include "host/terminal/window_size.h"

#include <sys/ioctl.h>

#include "model/screen_model.h"

namespace vyne::host {

bool WindowSize::holdsGrid() const {
    return rows >= ScreenModel::kRows && columns >= ScreenModel::kColumns;
}

std::optional<WindowSize> windowSizeOf(int fd) {
    winsize size{};
    // Serial lines and some pty wrappers answer 0 x 0: no size known.
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return WindowSize{size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel};
}

WindowSize windowSizeOrGrid(int fd) {
    return windowSizeOf(fd).value_or(WindowSize{ScreenModel::kRows, ScreenModel::kColumns});
}

}  // namespace vyne::host
