#include "host/terminal/terminal_session.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "host/terminal/key_decoder.h"
#include "host/terminal/locale_charset.h"
#include "host/terminal/signal_events.h"
#include "host/terminal/signal_restore.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_event_pump.h"
#include "host/terminal/terminal_modes.h"
#include "host/terminal/terminal_probe.h"
#include "host/terminal/terminal_sequences.h"
#include "host/terminal/terminal_writer.h"
#include "host/terminal/window_size.h"

namespace vyne::host {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;
// While a picture is drawn, the terminal is sent the screen and its input
// read at most 30 times a second: more would only queue up in a terminal
// that draws images.
constexpr auto kFrame = framePeriod(30);

std::unique_ptr<PageRenderer> makePageRenderer(GraphicsKind kind, const TerminalAnswers& answers,
                                               Charset charset) {
    switch (kind) {
        case GraphicsKind::Kitty:
            return makePixelRenderer(makeKittyProtocol(), charset);
        case GraphicsKind::Sixel:
            return makePixelRenderer(makeSixelProtocol(answers.largestSixel), charset);
        case GraphicsKind::Iterm:
            return makePixelRenderer(makeItermProtocol(), charset);
        case GraphicsKind::Symbols:
            break;
    }
    return makeSymbolsRenderer(charset);
}

// The session's parts in the order they are set up; they are taken down in
// the reverse order, the terminal's modes before the signal handlers.
class LiveTerminalSession final : public TerminalSession {
public:
    explicit LiveTerminalSession(const TerminalOptions& options) {
        const TerminalEnvironment environment = TerminalEnvironment::ofProcess();
        const Charset charset = localeCharset();

        modes_.enterRawMode();
        modes_.switchOn(kAlternateScreenOn, kAlternateScreenOff);
        modes_.switchOn(kHideCursor, kShowCursor);
        modes_.switchOn(kMetaSendsEscapeOn, kMetaSendsEscapeRestore);
        modes_.switchOn(kCursorColourOn, kCursorColourRestore);
        // The display sets its own colours; they are reset at the end.
        modes_.switchOn({}, kResetAttributes);

        KeyDecoder decoder(charset);
        ProbeResult probe = probeTerminal(kInput, kOutput, environment, decoder);

        std::unique_ptr<PageRenderer> renderer =
            makePageRenderer(chooseGraphics(environment, probe.answers), probe.answers, charset);

        const WindowSize size = windowSizeOrGrid(kOutput);
        if (!size.holdsGrid() && hasItsOwnWindow(environment)) {
            modes_.switchOn(resizeWindow(std::max(size.rows, ScreenModel::kRows),
                                         std::max(size.columns, ScreenModel::kColumns)),
                            resizeWindow(size.rows, size.columns));
        }

        const CellPixels cell = cellPixelsFrom(probe.answers, size.columns, size.rows,
                                               size.widthPixels, size.heightPixels);
        display_ = std::make_unique<TerminalDisplay>(
            [](std::string_view bytes) { writeAll(kOutput, bytes); }, charset, std::move(renderer),
            cell, size, probe.answers.cellPixels.has_value());
        if (options.offerWindow) {
            display_->offerTheWindow();
        }
        pump_ = std::make_unique<TerminalEventPump>(kInput, kOutput, std::move(decoder), signals_,
                                                    keys_, *display_);
        pump_->queue(std::move(probe.typedAhead));
        keyboard_ = std::make_unique<PumpedKeyboard>(*pump_, keys_);
        paced_ = std::make_unique<PacedDisplay>(*display_, *pump_, kFrame,
                                                std::chrono::steady_clock::now);
    }

    Display& display() override { return *paced_; }
    Keyboard& keyboard() override { return *keyboard_; }
    bool windowWanted() const override { return keys_.handOverAsked(); }

private:
    SignalRestore restore_{kInput, kOutput};
    SignalEvents signals_;
    TerminalModes modes_{kInput, kOutput, restore_};
    std::unique_ptr<TerminalDisplay> display_;
    KeyQueue keys_;
    std::unique_ptr<TerminalEventPump> pump_;
    std::unique_ptr<PumpedKeyboard> keyboard_;
    std::unique_ptr<PacedDisplay> paced_;
};

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::open(const TerminalOptions& options) {
    if (::isatty(kInput) == 0 || ::isatty(kOutput) == 0) {
        throw NotATerminal("vyne: standard input and output must be a terminal");
    }
    return std::make_unique<LiveTerminalSession>(options);
}

}  // namespace vyne::host
