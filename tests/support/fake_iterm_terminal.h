#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vyne::testing {

// An iTerm2 terminal's inline file: its arguments and its base64 payload.
struct ItermFile {
    std::map<std::string, std::string> keys;
    std::string payload;
};

inline std::optional<ItermFile> itermFile(std::string_view bytes) {
    constexpr std::string_view kStart = "\x1b]1337;File=";
    if (bytes.substr(0, kStart.size()) != kStart || bytes.back() != '\a') {
        return std::nullopt;
    }
    const std::size_t colon = bytes.find(':');
    if (colon == std::string_view::npos || bytes.find('\a') != bytes.size() - 1) {
        return std::nullopt;
    }
    ItermFile file;
    const std::string_view arguments = bytes.substr(kStart.size(), colon - kStart.size());
    std::size_t at = 0;
    while (at < arguments.size()) {
        std::size_t end = arguments.find(';', at);
        if (end == std::string_view::npos) {
            end = arguments.size();
        }
        const std::string_view pair = arguments.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        file.keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
        at = end + 1;
    }
    file.payload = bytes.substr(colon + 1, bytes.size() - colon - 2);
    return file;
}

}  // namespace vyne::testing
