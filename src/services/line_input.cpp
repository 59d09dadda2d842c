#include "services/line_input.h"

#include <variant>

#include "model/scan_codes.h"
#include "services/console.h"
#include "services/field_rules.h"
#include "services/runtime_failure.h"

namespace vyne {

namespace {

constexpr std::string_view kRedo = "?Redo from start";
constexpr std::string_view kOverflow = "Overflow";
constexpr std::uint8_t kFirstPrintable = 32;

}  // namespace

Text LineInput::readText(const Text& prompt) {
    for (;;) {
        const TextField field = readTextField(editLine(prompt));
        if (const auto* answer = std::get_if<Text>(&field)) {
            return *answer;
        }
        refuse(false);
    }
}

float LineInput::readNumber(const Text& prompt) {
    for (;;) {
        const NumberField field = readNumberField(editLine(prompt));
        if (const auto* answer = std::get_if<float>(&field)) {
            return *answer;
        }
        refuse(std::holds_alternative<FieldOverflow>(field));
    }
}

void LineInput::refuse(bool overflow) {
    if (overflow) {
        console_.writeText(Text{kOverflow});
        console_.lineEnd();
    }
    console_.writeText(Text{kRedo});
    console_.lineEnd();
}

Text LineInput::editLine(const Text& prompt) {
    console_.writeText(prompt);
    line_.clear();
    shown_.clear();
    cursor_ = 0;
    end_ = {console_.screen().cursorRow, console_.screen().cursorColumn};
    console_.showCursor(true);

    for (;;) {
        placeCursor();
        const Key key = console_.waitForKey();
        if (key.isExtended()) {
            handleExtendedKey(key.scanCode());
            continue;
        }
        const std::uint8_t code = key.code();
        switch (code) {
            case kReturn: {
                console_.setInsertMode(false);
                console_.setCursor(end_.row, end_.column);
                console_.showCursor(false);
                console_.lineEnd();
                return line_;
            }
            case kCtrlC:
                console_.setInsertMode(false);
                console_.showCursor(false);
                console_.setCursor(end_.row, end_.column);
                breakProgram(console_);
            case kEscape:
                console_.setInsertMode(false);
                eraseFrom(0);
                break;
            case kBackspace:
                if (cursor_ > 0) {
                    --cursor_;
                    line_.erase(cursor_, 1);
                    redrawFrom(cursor_);
                }
                break;
            default:
                if (code >= kFirstPrintable) {
                    typeCharacter(code);
                } else {
                    console_.beep();
                }
        }
    }
}

void LineInput::handleExtendedKey(std::uint8_t scanCode) {
    switch (scanCode) {
        case scan::kLeft:
            console_.setInsertMode(false);
            if (cursor_ > 0) {
                --cursor_;
            }
            break;
        case scan::kRight:
            console_.setInsertMode(false);
            if (cursor_ < line_.size()) {
                ++cursor_;
            }
            break;
        case scan::kEnd:
            console_.setInsertMode(false);
            cursor_ = line_.size();
            break;
        case scan::kCtrlEnd:
            console_.setInsertMode(false);
            eraseFrom(cursor_);
            break;
        case scan::kDelete:
            if (cursor_ < line_.size()) {
                line_.erase(cursor_, 1);
                redrawFrom(cursor_);
            }
            break;
        case scan::kInsert:
            console_.setInsertMode(!console_.insertMode());
            break;
        default:
            console_.beep();
    }
}

void LineInput::typeCharacter(std::uint8_t code) {
    const char c = static_cast<char>(code);
    if (cursor_ < line_.size() && !console_.insertMode()) {
        line_[cursor_] = c;
        show(shown_[cursor_], code);
        ++cursor_;
        return;
    }
    if (line_.size() >= kMaxLength) {
        console_.beep();
        return;
    }
    line_.insert(cursor_, 1, c);
    // Characters that move right keep their cells in order; the last one
    // needs a new cell at the end of the echo.
    for (std::size_t i = cursor_; i < shown_.size(); ++i) {
        show(shown_[i], static_cast<std::uint8_t>(line_[i]));
    }
    appendEcho(static_cast<std::uint8_t>(line_.back()));
    ++cursor_;
}

void LineInput::appendEcho(std::uint8_t code) {
    const std::uint64_t scrollsBefore = console_.scrollCount();
    console_.setCursor(end_.row, end_.column);
    shown_.push_back(end_);
    console_.writeCharacter(code);
    end_ = {console_.screen().cursorRow, console_.screen().cursorColumn};
    followScrolling(scrollsBefore);
}

// Rows 1 to 24 moved up: so did every echoed character that stood there.
void LineInput::followScrolling(std::uint64_t scrollsBefore) {
    const auto scrolled = static_cast<int>(console_.scrollCount() - scrollsBefore);
    if (scrolled == 0) {
        return;
    }
    for (Position& at : shown_) {
        if (at.row <= ScreenModel::kLastScrollingRow) {
            at.row -= scrolled;
        }
    }
}

void LineInput::redrawFrom(std::size_t index) {
    for (std::size_t i = index; i < line_.size(); ++i) {
        show(shown_[i], static_cast<std::uint8_t>(line_[i]));
    }
    for (std::size_t i = line_.size(); i < shown_.size(); ++i) {
        show(shown_[i], ScreenModel::kBlank);
    }
    if (line_.size() < shown_.size()) {
        end_ = shown_[line_.size()];
        shown_.resize(line_.size());
    }
}

void LineInput::eraseFrom(std::size_t index) {
    line_.erase(index);
    redrawFrom(index);
    cursor_ = index;
}

// Characters whose row has scrolled off the top are no longer shown.
void LineInput::show(Position at, std::uint8_t code) {
    if (at.row >= 1) {
        console_.putCell(at.row, at.column, code);
    }
}

void LineInput::placeCursor() {
    const Position at = cursor_ < shown_.size() ? shown_[cursor_] : end_;
    if (at.row >= 1) {
        console_.setCursor(at.row, at.column);
    }
}

}  // namespace vyne
