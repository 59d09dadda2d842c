#include "host/terminal/key_decoder.h"

#include <utility>

#include "host/terminal/key_sequences.h"
#include "host/terminal/terminal_sequences.h"
#include "model/cp437_unicode.h"

namespace vyne::host {

namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr unsigned char kBel = kBell[0];
constexpr unsigned char kNul = 0x00;
constexpr unsigned char kDel = 0x7f;
constexpr unsigned char kCsiIntro = kCsiIntroducer[1];
constexpr unsigned char kSs3Intro = 'O';
constexpr unsigned char kStringIntro = kGraphicsAnswerIntroducer[1];
// Of the application program commands only the graphics answers (Esc _ G)
// are taken as strings, so that an Alt-_ typed by hand cannot swallow the
// keys after it.
constexpr unsigned char kGraphicsString = kGraphicsAnswerIntroducer[2];
constexpr unsigned char kStringTerminatorFinal = kStringTerminator[1];
// Longer sequences are swallowed without being looked at.
constexpr std::size_t kMaxSequence = 256;

constexpr std::string_view kSs3Prefix{"\x1bO"};

bool isControl(unsigned char byte) { return byte < 0x20 || byte == kDel; }
bool isParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3f; }
bool isIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2f; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }
bool isPrintableAscii(unsigned char byte) { return byte >= 0x20 && byte < kDel; }

bool isAnswer(std::string_view sequence) {
    if (!sequence.starts_with(kCsiIntroducer)) {
        return false;
    }
    const char last = sequence.back();
    const bool marked = sequence.size() > kCsiIntroducer.size() &&
                        sequence[kCsiIntroducer.size()] == kPrivateMarker;
    return (marked && (last == kDeviceAttributesFinal || last == kGraphicsAttributesFinal)) ||
           last == kWindowReportFinal;
}

}  // namespace

KeyDecoder::KeyDecoder(Charset charset, std::chrono::milliseconds escapeTimeout)
    : charset_(charset), escapeTimeout_(escapeTimeout) {}

std::vector<DecodedInput> KeyDecoder::feed(std::string_view bytes, TimePoint now) {
    // A pause before these bytes may already have decided what waited.
    expire(now);
    for (const char byte : bytes) {
        take(static_cast<unsigned char>(byte), now);
    }
    return std::exchange(out_, {});
}

std::vector<DecodedInput> KeyDecoder::flush(TimePoint now) {
    expire(now);
    return std::exchange(out_, {});
}

void KeyDecoder::expire(TimePoint now) {
    const std::optional<TimePoint> due = deadline();
    if (due && now >= *due) {
        const State waited = state_;
        const bool bare = introducerOnly();
        state_ = State::Ground;
        sequence_.clear();
        switch (waited) {
            case State::Escape:
            case State::StringEscape:  // a string cut short, then a lone Esc
                emitKey(Key::character(kEscape));
                break;
            case State::Ss3:
                if (bare) {
                    emitKey(*altKeyFor(static_cast<char>(kSs3Intro)));
                }
                break;
            case State::Csi:
                if (bare) {
                    escapeThenKey(kCsiIntro, now);  // Alt-[, which no PC key has
                }
                break;
            case State::Utf8:
                emitRefused();
                break;
            default:
                break;  // Alt-_, which no PC key has, or a sequence cut short
        }
    }
}

bool KeyDecoder::introducerOnly() const {
    return sequence_ == kSs3Prefix || sequence_ == kCsiIntroducer;
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::deadline() const {
    switch (state_) {
        case State::Ground:
            return std::nullopt;
        case State::Escape:
        case State::StringIntro:
        case State::Utf8:
            return since_ + escapeTimeout_;
        case State::Csi:
        case State::Ss3:
            // Just the introducer may be Alt with [ or O, told by the pause.
            if (introducerOnly()) {
                return since_ + escapeTimeout_;
            }
            return since_ + kSequenceTimeout;
        case State::ConsoleFkey:
        case State::String:
        case State::StringEscape:
            return since_ + kSequenceTimeout;
    }
    return std::nullopt;
}

void KeyDecoder::take(unsigned char byte, TimePoint now) {
    switch (state_) {
        case State::Ground:
            ground(byte, now);
            return;
        case State::Escape:
            escape(byte, now);
            return;
        case State::Csi:
            csi(byte, now);
            return;
        case State::ConsoleFkey:
            if (isPrintableAscii(byte)) {
                appendToSequence(byte);
                finishSequence();
            } else {
                abandonSequence(byte, now);
            }
            return;
        case State::Ss3:
            ss3(byte, now);
            return;
        case State::StringIntro:
            stringIntro(byte, now);
            return;
        case State::String:
            insideString(byte, now);
            return;
        case State::StringEscape:
            if (byte == kStringTerminatorFinal) {
                sequence_.push_back(static_cast<char>(kEsc));
                appendToSequence(byte);
                finishString();
            } else {
                // The string was cut short: this Esc begins something new.
                startEscape(now);
                escape(byte, now);
            }
            return;
        case State::Utf8:
            utf8(byte, now);
            return;
    }
}

void KeyDecoder::ground(unsigned char byte, TimePoint now) {
    if (byte == kEsc) {
        startEscape(now);
        return;
    }
    if (byte == kNul) {
        return;  // Ctrl-Space and Ctrl-@; no PC key gives a lone code 0
    }
    if (isControl(byte)) {
        const std::string single(1, static_cast<char>(byte));
        emitKey(keyForSequence(single).value_or(Key::character(byte)));
        return;
    }
    if (byte < 0x80 || charset_ == Charset::Latin1) {
        character(byte);
        return;
    }
    if (byte >= 0xc2 && byte <= 0xdf) {
        codePoint_ = byte & 0x1fU;
        continuationsLeft_ = 1;
        smallestCodePoint_ = 0x80;
    } else if (byte >= 0xe0 && byte <= 0xef) {
        codePoint_ = byte & 0x0fU;
        continuationsLeft_ = 2;
        smallestCodePoint_ = 0x800;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
        codePoint_ = byte & 0x07U;
        continuationsLeft_ = 3;
        smallestCodePoint_ = 0x10000;
    } else {
        emitRefused();
        return;
    }
    state_ = State::Utf8;
    since_ = now;
}

void KeyDecoder::utf8(unsigned char byte, TimePoint now) {
    if ((byte & 0xc0U) != 0x80U) {
        emitRefused();
        abandonSequence(byte, now);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3fU);
    if (--continuationsLeft_ > 0) {
        return;
    }
    state_ = State::Ground;
    const bool surrogate = codePoint_ >= 0xd800 && codePoint_ <= 0xdfff;
    if (codePoint_ < smallestCodePoint_ || surrogate || codePoint_ > 0x10ffff) {
        emitRefused();
    } else {
        character(codePoint_);
    }
}

void KeyDecoder::escape(unsigned char byte, TimePoint now) {
    switch (byte) {
        case kCsiIntro:
            appendToSequence(byte);
            state_ = State::Csi;
            return;
        case kSs3Intro:
            appendToSequence(byte);
            state_ = State::Ss3;
            return;
        case kStringIntro:
            appendToSequence(byte);
            state_ = State::StringIntro;
            return;
        case kEsc:
            emitKey(Key::character(kEscape));
            startEscape(now);
            return;
        default:
            break;
    }
    state_ = State::Ground;
    sequence_.clear();
    if (const std::optional<Key> alt = altKeyFor(static_cast<char>(byte))) {
        emitKey(*alt);
    } else {
        // No PC key is Alt with this one: Esc, then a key of its own that
        // must not be lost (Return, Ctrl-C, a character typed ahead).
        escapeThenKey(byte, now);
    }
}

void KeyDecoder::csi(unsigned char byte, TimePoint now) {
    if (byte == kCsiIntro && sequence_ == kCsiIntroducer) {
        appendToSequence(byte);
        state_ = State::ConsoleFkey;
    } else if (isParameter(byte) || isIntermediate(byte)) {
        appendToSequence(byte);
    } else if (isFinal(byte)) {
        appendToSequence(byte);
        finishSequence();
    } else {
        abandonSequence(byte, now);
    }
}

void KeyDecoder::ss3(unsigned char byte, TimePoint now) {
    if (isParameter(byte)) {
        appendToSequence(byte);
    } else if (isFinal(byte)) {
        appendToSequence(byte);
        finishSequence();
    } else if (sequence_ == kSs3Prefix) {
        // Alt-O, then a key of its own.
        emitKey(*altKeyFor(static_cast<char>(kSs3Intro)));
        abandonSequence(byte, now);
    } else {
        abandonSequence(byte, now);
    }
}

void KeyDecoder::stringIntro(unsigned char byte, TimePoint now) {
    if (byte == kGraphicsString) {
        appendToSequence(byte);
        state_ = State::String;
        return;
    }
    // Alt-_ has no PC key; what follows it is a key of its own.
    abandonSequence(byte, now);
}

void KeyDecoder::insideString(unsigned char byte, TimePoint now) {
    if (byte == kEsc) {
        state_ = State::StringEscape;
    } else if (byte == kBel) {
        finishString();
    } else if (isControl(byte)) {
        abandonSequence(byte, now);
    } else {
        appendToSequence(byte);
    }
}

void KeyDecoder::finishString() {
    out_.push_back({InputKind::Answer, {}, sequence_});
    state_ = State::Ground;
    sequence_.clear();
}

void KeyDecoder::startEscape(TimePoint now) {
    state_ = State::Escape;
    since_ = now;
    sequence_.assign(1, static_cast<char>(kEsc));
}

void KeyDecoder::finishSequence() {
    if (sequence_.size() < kMaxSequence) {
        if (isAnswer(sequence_)) {
            out_.push_back({InputKind::Answer, {}, sequence_});
        } else if (const std::optional<Key> key = keyForSequence(sequence_)) {
            emitKey(*key);
        }
        // Any other sequence is a key the viewer does not know: swallowed whole.
    }
    state_ = State::Ground;
    sequence_.clear();
}

void KeyDecoder::abandonSequence(unsigned char byte, TimePoint now) {
    state_ = State::Ground;
    sequence_.clear();
    ground(byte, now);
}

void KeyDecoder::appendToSequence(unsigned char byte) {
    if (sequence_.size() < kMaxSequence) {
        sequence_.push_back(static_cast<char>(byte));
    }
}

void KeyDecoder::character(char32_t character) {
    if (const std::optional<std::uint8_t> code = cp437For(character)) {
        emitKey(Key::character(*code));
    } else {
        emitRefused();
    }
}

void KeyDecoder::escapeThenKey(unsigned char byte, TimePoint now) {
    emitKey(Key::character(kEscape));
    ground(byte, now);
}

void KeyDecoder::emitKey(Key key) { out_.push_back({InputKind::Key, key, {}}); }

void KeyDecoder::emitRefused() { out_.push_back({InputKind::Refused, {}, {}}); }

}  // namespace vyne::host
