#pragma once

#include <cstdint>
#include <functional>

#include "model/screen_model.h"
#include "model/text.h"
#include "services/display.h"
#include "services/failure_code.h"
#include "services/keyboard.h"

namespace vyne {

// The screen and keyboard as the viewer sees them: the 80 x 25 text grid,
// the 640 x 200 page under it in graphics mode, key polling and line input.
class Console {
public:
    Console(Display& display, Keyboard& keyboard);

    const ScreenModel& screen() const { return screen_; }
    GraphicsPage& page() { return screen_.page; }

    void setTextMode();
    void setGraphicsMode();
    void clearScreen();
    void hideKeyLine();
    // Shows the function-key line on row 25; while it is shown moveCursor
    // refuses row 25. The viewer never calls it (the line is off from the
    // start); it gives hideKeyLine and the rule of moveCursor a state to test.
    void showKeyLine();
    void moveCursor(int row, int column, const CallSite& site);

    void printText(const Text& text);
    void printLine(const Text& text);
    void printNumber(double number);

    // Returns at once: the waiting key, consumed, or the empty key.
    Key pollKey();
    // The same as polling until a key arrives, but sleeps while it waits.
    // The screen is brought up to date first.
    Key waitForKey();

    Text readText(const Text& prompt);
    float readNumber(const Text& prompt);

    void plotPoint(std::int16_t x, std::int16_t y, const CallSite& site);

    // The character rule: one code written at the cursor, with the effect
    // of the control codes that have one.
    void writeCharacter(std::uint8_t code);
    void writeText(const Text& text);
    void lineEnd();
    void beep();

    // Puts a glyph into a cell without moving the cursor.
    void putCell(int row, int column, std::uint8_t code);
    void setCursor(int row, int column);
    void showCursor(bool visible) { screen_.cursorVisible = visible; }
    // How often rows 1 to 24 have scrolled since the start.
    std::uint64_t scrollCount() const { return scrollCount_; }

    void present();
    // The screen is being drawn with no wait for a key (a long picture):
    // the host shows it if a frame is due by its clock.
    void frameMayBeDue() { display_.frameMayBeDue(screen_); }

    // The line editor's insert mode; Return and the other keys that end or
    // move out of an edit switch it off, so every line starts replacing.
    bool insertMode() const { return insertMode_; }
    void setInsertMode(bool on) { insertMode_ = on; }

private:
    void fitItem(int width);
    void nextRow();
    void scrollUp();
    void drawGlyph(int row, int column, std::uint8_t code);
    void clearAll();

    Display& display_;
    Keyboard& keyboard_;
    ScreenModel screen_;
    std::uint64_t scrollCount_ = 0;
    bool insertMode_ = false;
};

}  // namespace vyne
