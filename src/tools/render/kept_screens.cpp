#include "tools/render/kept_screens.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

// A screen is kept as pieces: the count of zero bytes, the count of the
// bytes that follow them as they are, then those bytes; each count in two
// bytes, low byte first.
constexpr std::size_t kPageBytes = std::tuple_size_v<GraphicsPage::Bytes>;
constexpr std::size_t kMostInPiece = 0xffff;
constexpr std::size_t kCountBytes = 2;
// Zeros that are worth a piece of their own.
constexpr std::size_t kZeroRunWorthIt = 2 * kCountBytes;
constexpr std::size_t kBufferBytes = 1 << 20;

void putCount(std::vector<std::uint8_t>& packed, std::size_t count) {
    packed.push_back(static_cast<std::uint8_t>(count & 0xff));
    packed.push_back(static_cast<std::uint8_t>(count >> 8));
}

std::size_t zerosAt(const std::uint8_t* bytes, std::size_t at, std::size_t most) {
    std::size_t zeros = 0;
    while (zeros < most && at + zeros < kPageBytes && bytes[at + zeros] == 0) {
        ++zeros;
    }
    return zeros;
}

}  // namespace

KeptScreens::KeptScreens(std::string inputName) : inputName_(std::move(inputName)) {
    file_ = std::tmpfile();
    if (file_ == nullptr) {
        fail();
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
    packed_.reserve(kPageBytes + kPageBytes / kMostInPiece * 2 * kCountBytes + 2 * kCountBytes);
}

KeptScreens::~KeptScreens() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void KeptScreens::fail() const {
    throw ToolFailure(inputName_, "cannot keep the screens: " + systemReason());
}

// The file ending before a screen does is a fault of the file.
void KeptScreens::failReading() const {
    if (std::ferror(file_) == 0) {
        errno = EIO;
    }
    fail();
}

void KeptScreens::takeScreen(const GraphicsPage& page) {
    const std::uint8_t* const bytes = page.bytes().data();
    packed_.clear();
    for (std::size_t at = 0; at < kPageBytes;) {
        const std::size_t zeros = zerosAt(bytes, at, kMostInPiece);
        at += zeros;
        std::size_t literal = 0;
        while (at + literal < kPageBytes && literal < kMostInPiece &&
               zerosAt(bytes, at + literal, kZeroRunWorthIt) < kZeroRunWorthIt) {
            ++literal;
        }
        putCount(packed_, zeros);
        putCount(packed_, literal);
        packed_.insert(packed_.end(), bytes + at, bytes + at + literal);
        at += literal;
    }
    if (std::fwrite(packed_.data(), 1, packed_.size(), file_) != packed_.size()) {
        fail();
    }
    ++count_;
}

void KeptScreens::replay(ScreenSink& sink, ProgressLine& progress) {
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        fail();
    }
    GraphicsPage page;
    // The rows follow one another in the page.
    std::uint8_t* const bytes = page.row(0);
    for (std::uint64_t screen = 0; screen < count_; ++screen) {
        for (std::size_t at = 0; at < kPageBytes;) {
            std::array<std::uint8_t, 2 * kCountBytes> counts{};
            if (std::fread(counts.data(), 1, counts.size(), file_) != counts.size()) {
                failReading();
            }
            const std::size_t zeros = counts[0] | (std::size_t{counts[1]} << 8);
            const std::size_t literal = counts[2] | (std::size_t{counts[3]} << 8);
            if (at + zeros + literal > kPageBytes) {
                errno = EIO;
                fail();
            }
            std::memset(bytes + at, 0, zeros);
            at += zeros;
            if (std::fread(bytes + at, 1, literal, file_) != literal) {
                failReading();
            }
            at += literal;
        }
        sink.takeScreen(page);
        progress.screensDone(screen + 1);
    }
}

}  // namespace vyne::tools
