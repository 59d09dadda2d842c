#include "host/terminal/terminal_writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vyne::host {

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, -1);
        } else {
            return;
        }
    }
}

}  // namespace vyne::host
