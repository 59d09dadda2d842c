#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/text.h"

namespace vyne {

class Console;

// The line editor behind readText and readNumber: echoes and edits one line
// after a prompt, then reads it by the field rules, asking again until the
// answer is accepted.
class LineInput {
public:
    static constexpr std::size_t kMaxLength = 255;

    explicit LineInput(Console& console) : console_(console) {}

    Text readText(const Text& prompt);
    float readNumber(const Text& prompt);

private:
    struct Position {
        int row;
        int column;
    };

    // Reads one edited line after the prompt; returns after Return.
    Text editLine(const Text& prompt);
    void handleExtendedKey(std::uint8_t scanCode);
    void typeCharacter(std::uint8_t code);
    void appendEcho(std::uint8_t code);
    void eraseFrom(std::size_t index);
    void redrawFrom(std::size_t index);
    void show(Position at, std::uint8_t code);
    void placeCursor();
    void followScrolling(std::uint64_t scrollsBefore);
    void refuse(bool overflow);

    Console& console_;
    Text line_;
    std::size_t cursor_ = 0;
    // Where each character of the line stands on the screen, and where the
    // next appended character goes.
    std::vector<Position> shown_;
    Position end_{1, 1};
};

}  // namespace vyne
