// Arbitrary bytes from the terminal while it is probed at start-up: what
// the probe believes is only what a well-formed answer says (a cell size of
// 1 to 256 pixels each way, a largest sixel image of at least 64 x 64), and
// everything else the user typed comes through in order. Each answer the
// decoder delivers is also held against the answers' grammar, written out
// here on its own: plain decimal digits, the fields exactly as many as the
// answer has.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_probe.h"

namespace {

using vyne::host::CellPixels;
using vyne::host::DecodedInput;
using vyne::host::ImageSize;
using vyne::host::InputKind;
using vyne::host::TerminalAnswers;

// The pipe holds at least this much without a reader.
constexpr std::size_t kLargestInput = 60000;

std::vector<std::string_view> fields(std::string_view body) {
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

// A field of decimal digits alone, as a number; none past what an int
// holds.
std::optional<long long> decimal(std::string_view field) {
    if (field.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return value;
}

// What one answer alone must give: CSI 6 ; height ; width t, CSI ? 2 ; 0 ;
// width ; height S, CSI ? ... c, and the kitty graphics answer.
TerminalAnswers expectedOf(std::string_view answer) {
    TerminalAnswers expected;
    if (answer.starts_with("\x1b_G")) {
        expected.kittyGraphics = answer.find(";OK") != std::string_view::npos;
        return expected;
    }
    if (!answer.starts_with("\x1b[") || answer.size() < 3) {
        return expected;
    }
    const char final = answer.back();
    std::string_view body = answer.substr(2, answer.size() - 3);
    if (final == 'c' && body.starts_with('?')) {
        expected.primaryAttributes = true;
        for (const std::string_view field : fields(body.substr(1))) {
            expected.sixel = expected.sixel || field == "4";
        }
    } else if (final == 'S' && body.starts_with('?')) {
        const std::vector<std::string_view> list = fields(body.substr(1));
        if (list.size() == 4 && decimal(list[0]) == 2 && decimal(list[1]) == 0) {
            const auto width = decimal(list[2]);
            const auto height = decimal(list[3]);
            if (width && height && *width >= 64 && *height >= 64) {
                expected.largestSixel =
                    ImageSize{static_cast<int>(*width), static_cast<int>(*height)};
            }
        }
    } else if (final == 't') {
        const std::vector<std::string_view> list = fields(body);
        if (list.size() == 3 && decimal(list[0]) == 6) {
            const auto height = decimal(list[1]);
            const auto width = decimal(list[2]);
            if (height && width && *height >= 1 && *height <= 256 && *width >= 1 && *width <= 256) {
                expected.cellPixels =
                    CellPixels{static_cast<int>(*width), static_cast<int>(*height)};
            }
        }
    }
    return expected;
}

bool same(const TerminalAnswers& a, const TerminalAnswers& b) {
    const auto sameCell = [](const std::optional<CellPixels>& x,
                             const std::optional<CellPixels>& y) {
        return x.has_value() == y.has_value() &&
               (!x || (x->width == y->width && x->height == y->height));
    };
    const auto sameSize = [](const std::optional<ImageSize>& x, const std::optional<ImageSize>& y) {
        return x.has_value() == y.has_value() &&
               (!x || (x->width == y->width && x->height == y->height));
    };
    return a.primaryAttributes == b.primaryAttributes && a.sixel == b.sixel &&
           a.kittyGraphics == b.kittyGraphics && sameCell(a.cellPixels, b.cellPixels) &&
           sameSize(a.largestSixel, b.largestSixel);
}

void checkBelievable(const TerminalAnswers& answers) {
    if (answers.cellPixels &&
        (answers.cellPixels->width < 1 || answers.cellPixels->width > 256 ||
         answers.cellPixels->height < 1 || answers.cellPixels->height > 256)) {
        std::abort();
    }
    if (answers.largestSixel &&
        (answers.largestSixel->width < 64 || answers.largestSixel->height < 64)) {
        std::abort();
    }
}

int devNull() {
    static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > kLargestInput) {
        return 0;
    }
    const auto charset =
        (data[0] & 1) != 0 ? vyne::host::Charset::Utf8 : vyne::host::Charset::Latin1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Each answer on its own, as the decoder cuts them out of the bytes.
    vyne::host::KeyDecoder cutter(charset);
    std::vector<DecodedInput> decoded = cutter.feed(bytes, {});
    for (DecodedInput& input :
         cutter.flush(std::chrono::steady_clock::time_point{} + std::chrono::seconds(10))) {
        decoded.push_back(std::move(input));
    }
    for (const DecodedInput& input : decoded) {
        if (input.kind != InputKind::Answer) {
            continue;
        }
        TerminalAnswers answers;
        vyne::host::noteAnswer(answers, input.answer);
        checkBelievable(answers);
        if (!same(answers, expectedOf(input.answer))) {
            std::abort();
        }
    }

    // The probe itself, reading the bytes from a pipe that then ends.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return 0;
    }
    const ssize_t written = ::write(pipeEnds[1], bytes.data(), bytes.size());
    ::close(pipeEnds[1]);
    if (written != static_cast<ssize_t>(bytes.size())) {
        ::close(pipeEnds[0]);
        return 0;
    }
    vyne::host::TerminalEnvironment environment;
    environment.term = "xterm";
    vyne::host::KeyDecoder decoder(charset);
    const vyne::host::ProbeResult result = vyne::host::probeTerminal(
        pipeEnds[0], devNull(), environment, decoder, std::chrono::seconds(5));
    ::close(pipeEnds[0]);
    checkBelievable(result.answers);
    for (const DecodedInput& input : result.typedAhead) {
        if (input.kind == InputKind::Answer || !input.answer.empty() ||
            (input.kind == InputKind::Key) == input.key.none()) {
            std::abort();
        }
    }
    // What was typed comes through as the decoder alone gives it, up to
    // where the probe stopped reading: the keys are a beginning of the
    // decoder's keys (a read of the last bytes may have come whole).
    std::vector<DecodedInput> typed;
    for (const DecodedInput& input : decoded) {
        if (input.kind != InputKind::Answer) {
            typed.push_back(input);
        }
    }
    if (result.typedAhead.size() > typed.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < result.typedAhead.size(); ++i) {
        if (!(result.typedAhead[i] == typed[i])) {
            std::abort();
        }
    }
    return 0;
}
