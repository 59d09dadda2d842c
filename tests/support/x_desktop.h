#pragma once

// A desktop for the window's end-to-end test and its bench: an Xvfb server
// of its own, programs started on it, windows found by their title and
// their pixels read back.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_program.h"

namespace vyne::testing {

// A program started with standard input from /dev/null and its output into
// a file, in a directory of its own choosing; killed at the end if still
// running.
class SpawnedProgram : public ChildProgram {
public:
    SpawnedProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& extraEnvironment,
                   const std::filesystem::path& directory, const std::filesystem::path& output)
        : ChildProgram(launch(arguments, extraEnvironment, directory, output)) {
        if (!started()) {
            throw std::runtime_error("cannot start " + arguments[0]);
        }
    }

private:
    static ChildLaunch launch(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& extraEnvironment,
                              const std::filesystem::path& directory,
                              const std::filesystem::path& output) {
        // The desktop is only the one given; a variable given replaces the
        // test's own.
        std::vector<std::string> replaced{"DISPLAY=", "WAYLAND_DISPLAY="};
        for (const std::string& variable : extraEnvironment) {
            replaced.push_back(variable.substr(0, variable.find('=') + 1));
        }
        ChildLaunch launch;
        launch.words = arguments;
        launch.directory = directory;
        launch.environment = environmentWithout(replaced);
        launch.environment->insert(launch.environment->end(), extraEnvironment.begin(),
                                   extraEnvironment.end());
        launch.input = ChildStream::nothing();
        launch.output = ChildStream::writeTo(output);
        launch.error = ChildStream::descriptorOf(STDOUT_FILENO);
        return launch;
    }
};

// An Xvfb server on a display number it chooses itself.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& screen = "1280x1024x24") {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        ChildLaunch launch;
        launch.words = {"Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
                        "-screen",   "0",          screen,
                        "-nolisten", "tcp",        "-noreset"};
        launch.output = ChildStream::nowhere();
        launch.error = ChildStream::nowhere();
        launch.passedDescriptors = {pipeFds[1]};
        server_.emplace(std::move(launch));
        ::close(pipeFds[1]);
        if (!server_->started()) {
            ::close(pipeFds[0]);
            throw std::runtime_error("cannot start Xvfb");
        }
        std::string number;
        pollfd in{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&in, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(pipeFds[0]);
        if (number.empty()) {
            throw std::runtime_error("Xvfb told no display number");
        }
        display_ = ":" + number;
        connection_ = XOpenDisplay(display_.c_str());
        if (connection_ == nullptr) {
            throw std::runtime_error("cannot connect to Xvfb at " + display_);
        }
    }
    ~XvfbServer() {
        if (connection_ != nullptr) {
            XCloseDisplay(connection_);
        }
        server_->signal(SIGTERM);
        server_->wait();
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // What DISPLAY names it.
    const std::string& display() const { return display_; }
    ::Display* connection() const { return connection_; }

    // The mapped top-level window with this title, once there.
    std::optional<Window> findWindow(const std::string& title) const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children,
                       &count) == 0) {
            return found;
        }
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(connection_, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable &&
                XFetchName(connection_, children[i], &name) != 0) {
                if (title == name) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    std::optional<Window> waitForWindow(const std::string& title,
                                        std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto window = findWindow(title)) {
                return window;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    std::optional<ChildProgram> server_;
    std::string display_;
    ::Display* connection_ = nullptr;
};

// A window's pixels as 0xRRGGBB, row by row.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// A screenshot of a window, or of its rectangle from (left, top); none when
// the window is gone.
inline std::optional<WindowPixels> screenshot(::Display* connection, Window window, int left = 0,
                                              int top = 0, int width = 0, int height = 0) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection, window, &attributes) == 0) {
        return std::nullopt;
    }
    WindowPixels pixels;
    pixels.width = width > 0 ? width : attributes.width;
    pixels.height = height > 0 ? height : attributes.height;
    XImage* image = XGetImage(connection, window, left, top, static_cast<unsigned>(pixels.width),
                              static_cast<unsigned>(pixels.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) *
                       static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            pixels.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFU);
        }
    }
    XDestroyImage(image);
    return pixels;
}

}  // namespace vyne::testing
