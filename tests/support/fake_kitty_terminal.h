#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyne::testing {

// A kitty terminal: its graphics commands read back, and the images it
// keeps.

struct KittyCommand {
    std::map<std::string, std::string> keys;
    std::string payload;
};

inline std::vector<KittyCommand> kittyCommands(std::string_view bytes) {
    std::vector<KittyCommand> commands;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.substr(i, 2) == "\x1b[") {
            // A cursor position before an image.
            const std::size_t final = bytes.find('H', i);
            if (final == std::string_view::npos) {
                ADD_FAILURE() << "control sequence cut short at " << i;
                return commands;
            }
            i = final + 1;
            continue;
        }
        if (bytes.substr(i, 3) != "\x1b_G") {
            ADD_FAILURE() << "bytes outside a graphics command at " << i;
            return commands;
        }
        const std::size_t end = bytes.find("\x1b\\", i);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "graphics command without its terminator";
            return commands;
        }
        const std::string_view body = bytes.substr(i + 3, end - i - 3);
        const std::size_t semicolon = body.find(';');
        const std::string_view control = body.substr(0, semicolon);
        KittyCommand command;
        if (semicolon != std::string_view::npos) {
            command.payload = body.substr(semicolon + 1);
        }
        std::size_t at = 0;
        while (at < control.size()) {
            std::size_t comma = control.find(',', at);
            if (comma == std::string_view::npos) {
                comma = control.size();
            }
            const std::string_view pair = control.substr(at, comma - at);
            const std::size_t equals = pair.find('=');
            command.keys[std::string(pair.substr(0, equals))] =
                equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
            at = comma + 1;
        }
        commands.push_back(std::move(command));
        i = end + 2;
    }
    return commands;
}

// What a kitty terminal keeps: the images placed, by id, in order.
struct KittyImage {
    std::map<std::string, std::string> keys;
    std::string payload;
    std::vector<std::size_t> chunkSizes;
    std::vector<std::string> more;
};

struct KittyTerminal {
    void feed(std::string_view bytes) {
        std::optional<KittyImage> open;
        for (const KittyCommand& command : kittyCommands(bytes)) {
            if (open) {
                EXPECT_FALSE(command.keys.count("a"))
                    << "a new command inside a chunked transmission";
            } else if (command.keys.count("a") && command.keys.at("a") == "d") {
                ASSERT_EQ(command.keys.count("i"), 1U);
                EXPECT_EQ(command.keys.at("d"), "I") << "deletions should free the image data";
                EXPECT_EQ(live.erase(command.keys.at("i")), 1U)
                    << "deleted an image that was not there";
                continue;
            } else {
                open = KittyImage{command.keys, {}, {}, {}};
            }
            open->payload += command.payload;
            open->chunkSizes.push_back(command.payload.size());
            open->more.push_back(command.keys.count("m") ? command.keys.at("m") : "");
            if (open->more.back() != "1") {
                const std::string id = open->keys.count("i") ? open->keys.at("i") : "";
                EXPECT_FALSE(live.count(id)) << "image id used twice";
                live.insert(id);
                placed.push_back(std::move(*open));
                open.reset();
            }
        }
        EXPECT_FALSE(open) << "transmission left unfinished";
    }

    std::set<std::string> live;
    std::vector<KittyImage> placed;
};

}  // namespace vyne::testing
