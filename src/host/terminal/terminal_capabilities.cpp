#include "host/terminal/terminal_capabilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "host/terminal/terminal_sequences.h"

namespace vyne::host {

namespace {

constexpr std::string_view kGraphicsOk{";OK"};
constexpr std::string_view kSixelAttribute{"4"};
constexpr int kCellSizeReport = 6;  // CSI 6 ; height ; width t
// CSI ? 2 ; 0 ; width ; height S: the largest sixel image, read successfully.
constexpr int kSixelGeometryItem = 2;
constexpr int kGraphicsAttributeRead = 0;
// Smaller than this is no size a terminal really draws at.
constexpr int kSmallestSixelLimit = 64;
// Cell sizes beyond this are not believed: they would make every image huge.
constexpr int kLargestCellPixels = 256;

bool believable(int pixels) { return pixels > 0 && pixels <= kLargestCellPixels; }

constexpr std::string_view kItermProgram{"iTerm.app"};
constexpr std::string_view kItermTerminal{"iTerm2"};
constexpr std::string_view kLinuxConsole{"linux"};
// What tmux and screen set TERM to inside them, also where TMUX and STY do
// not reach (a session reached over ssh from inside one).
constexpr std::array<std::string_view, 2> kMultiplexerTermPrefixes{"screen", "tmux"};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string{value};
}

std::vector<std::string_view> parameters(std::string_view body) {
    std::vector<std::string_view> list;
    for (;;) {
        const std::size_t semicolon = body.find(';');
        list.push_back(body.substr(0, semicolon));
        if (semicolon == std::string_view::npos) {
            return list;
        }
        body.remove_prefix(semicolon + 1);
    }
}

// A field of decimal digits; from_chars alone would take a minus sign too.
std::optional<int> number(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TerminalEnvironment TerminalEnvironment::ofProcess() {
    TerminalEnvironment environment;
    environment.term = variable("TERM");
    environment.termProgram = variable("TERM_PROGRAM");
    environment.lcTerminal = variable("LC_TERMINAL");
    environment.kittyWindow = std::getenv("KITTY_WINDOW_ID") != nullptr;
    environment.multiplexer =
        std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
        std::any_of(kMultiplexerTermPrefixes.begin(), kMultiplexerTermPrefixes.end(),
                    [&](std::string_view prefix) { return environment.term.starts_with(prefix); });
    return environment;
}

bool hasItsOwnWindow(const TerminalEnvironment& environment) {
    return !environment.multiplexer && environment.term != kLinuxConsole;
}

void noteAnswer(TerminalAnswers& answers, std::string_view answer) {
    if (answer.starts_with(kGraphicsAnswerIntroducer)) {
        answers.kittyGraphics = answers.kittyGraphics || answer.find(kGraphicsOk) != answer.npos;
        return;
    }
    if (!answer.starts_with(kCsiIntroducer) || answer.size() < kCsiIntroducer.size() + 1) {
        return;
    }
    const char final = answer.back();
    std::string_view body =
        answer.substr(kCsiIntroducer.size(), answer.size() - kCsiIntroducer.size() - 1);
    if (final == kDeviceAttributesFinal && body.starts_with(kPrivateMarker)) {
        body.remove_prefix(1);
        answers.primaryAttributes = true;
        for (const std::string_view parameter : parameters(body)) {
            answers.sixel = answers.sixel || parameter == kSixelAttribute;
        }
        return;
    }
    if (final == kGraphicsAttributesFinal && body.starts_with(kPrivateMarker)) {
        body.remove_prefix(1);
        const std::vector<std::string_view> fields = parameters(body);
        if (fields.size() == 4 && number(fields[0]) == kSixelGeometryItem &&
            number(fields[1]) == kGraphicsAttributeRead) {
            const std::optional<int> width = number(fields[2]);
            const std::optional<int> height = number(fields[3]);
            if (width && height && *width >= kSmallestSixelLimit &&
                *height >= kSmallestSixelLimit) {
                answers.largestSixel = ImageSize{*width, *height};
            }
        }
        return;
    }
    if (final == kWindowReportFinal) {
        const std::vector<std::string_view> fields = parameters(body);
        if (fields.size() == 3 && number(fields[0]) == kCellSizeReport) {
            const std::optional<int> height = number(fields[1]);
            const std::optional<int> width = number(fields[2]);
            if (height && width && believable(*height) && believable(*width)) {
                answers.cellPixels = CellPixels{*width, *height};
            }
        }
    }
}

GraphicsKind chooseGraphics(const TerminalEnvironment& environment,
                            const TerminalAnswers& answers) {
    if (environment.multiplexer) {
        return GraphicsKind::Symbols;
    }
    if (answers.kittyGraphics) {
        return GraphicsKind::Kitty;
    }
    if (answers.sixel) {
        return GraphicsKind::Sixel;
    }
    if (environment.termProgram == kItermProgram || environment.lcTerminal == kItermTerminal) {
        return GraphicsKind::Iterm;
    }
    return GraphicsKind::Symbols;
}

CellPixels cellPixelsFrom(const TerminalAnswers& answers, int columns, int rows, int widthPixels,
                          int heightPixels) {
    if (answers.cellPixels) {
        return *answers.cellPixels;
    }
    return cellPixelsOfWindow(columns, rows, widthPixels, heightPixels).value_or(CellPixels{});
}

std::optional<CellPixels> cellPixelsOfWindow(int columns, int rows, int widthPixels,
                                             int heightPixels) {
    if (columns > 0 && rows > 0 && believable(widthPixels / columns) &&
        believable(heightPixels / rows)) {
        return CellPixels{widthPixels / columns, heightPixels / rows};
    }
    return std::nullopt;
}

}  // namespace vyne::host
