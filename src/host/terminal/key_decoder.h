#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/locale_charset.h"
#include "model/key.h"
#include "model/text.h"

namespace vyne::host {

enum class InputKind {
    Key,      // a key for the viewer
    Refused,  // a typed character that code page 437 has no code for
    Answer,   // the terminal's answer to a query; never a key
};

struct DecodedInput {
    InputKind kind = InputKind::Key;
    Key key;             // the key, for InputKind::Key
    std::string answer;  // the bytes of the answer, for InputKind::Answer

    bool operator==(const DecodedInput&) const = default;
};

// Turns the bytes a terminal sends into the viewer's keys. Pure: time comes
// in with the bytes, so that a lone Esc can be told apart from the start of
// an escape sequence by the pause after it.
class KeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    static constexpr std::chrono::milliseconds kEscapeTimeout{50};
    // How long a sequence that has begun may take to come whole; after it
    // the part that came is dropped, so that it cannot swallow the keys
    // typed next.
    static constexpr std::chrono::milliseconds kSequenceTimeout{1000};

    explicit KeyDecoder(Charset charset, std::chrono::milliseconds escapeTimeout = kEscapeTimeout);

    // Decodes bytes that arrived at now.
    std::vector<DecodedInput> feed(std::string_view bytes, TimePoint now);
    // What the time since the last bytes has decided by now: an Esc that no
    // sequence followed, an Alt-O, an unfinished character, a sequence
    // that never came whole.
    std::vector<DecodedInput> flush(TimePoint now);
    // When flush will have something to decide, while anything waits.
    std::optional<TimePoint> deadline() const;

private:
    enum class State {
        Ground,
        Escape,        // after Esc
        Csi,           // after Esc [
        ConsoleFkey,   // after Esc [ [, the Linux console's function keys
        Ss3,           // after Esc O
        StringIntro,   // after Esc _
        String,        // inside an application program command
        StringEscape,  // after Esc inside one
        Utf8,          // inside a multi-byte character
    };

    void take(unsigned char byte, TimePoint now);
    void ground(unsigned char byte, TimePoint now);
    void escape(unsigned char byte, TimePoint now);
    void csi(unsigned char byte, TimePoint now);
    void ss3(unsigned char byte, TimePoint now);
    void stringIntro(unsigned char byte, TimePoint now);
    void insideString(unsigned char byte, TimePoint now);
    void utf8(unsigned char byte, TimePoint now);

    // Decides what the time by now has decided, into out_.
    void expire(TimePoint now);
    // Whether the sequence is just Esc [ or Esc O, which may be Alt with the key.
    bool introducerOnly() const;
    void finishString();
    void startEscape(TimePoint now);
    void finishSequence();
    void abandonSequence(unsigned char byte, TimePoint now);
    void appendToSequence(unsigned char byte);
    void character(char32_t character);
    void escapeThenKey(unsigned char byte, TimePoint now);
    void emitKey(Key key);
    void emitRefused();

    Charset charset_;
    std::chrono::milliseconds escapeTimeout_;
    State state_ = State::Ground;
    TimePoint since_{};
    std::string sequence_;
    char32_t codePoint_ = 0;
    int continuationsLeft_ = 0;
    char32_t smallestCodePoint_ = 0;
    std::vector<DecodedInput> out_;
};

}  // namespace vyne::host
