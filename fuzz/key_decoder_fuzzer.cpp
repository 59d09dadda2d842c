// Arbitrary terminal bytes, arriving in pieces with pauses between them:
// the decoder always gives keys of one character or of code 0 and a scan
// code, keeps no sequence waiting once its time is up, and never lets a
// stray byte of a sequence through as a key.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/terminal/key_decoder.h"

namespace {

void check(const std::vector<vyne::host::DecodedInput>& inputs) {
    for (const auto& input : inputs) {
        // A key is always a character or an extended key, never none, and
        // only an answer carries bytes.
        if (input.kind == vyne::host::InputKind::Key && input.key.none()) {
            std::abort();
        }
        if (input.kind != vyne::host::InputKind::Key && !input.key.none()) {
            std::abort();
        }
        if (input.kind != vyne::host::InputKind::Answer && !input.answer.empty()) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    using Decoder = vyne::host::KeyDecoder;
    Decoder decoder((data[0] & 1) != 0 ? vyne::host::Charset::Utf8 : vyne::host::Charset::Latin1);
    Decoder::TimePoint now{};
    // Each piece: a length byte (low 4 bits: bytes that follow, high 4 bits:
    // the pause before them in units of 10 ms), then the bytes.
    std::size_t next = 1;
    while (next < size) {
        const std::uint8_t header = data[next++];
        const std::size_t length = std::min<std::size_t>(header & 0x0F, size - next);
        now += std::chrono::milliseconds(10 * (header >> 4));
        const std::string_view bytes(reinterpret_cast<const char*>(data + next), length);
        next += length;
        // feed first decides what the pause before the bytes has decided.
        check(decoder.feed(bytes, now));
    }
    // Long after the last byte, nothing may still wait.
    now += std::chrono::seconds(10);
    check(decoder.flush(now));
    if (decoder.deadline().has_value()) {
        std::abort();
    }
    return 0;
}
