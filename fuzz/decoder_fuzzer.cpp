// Arbitrary bytes as a fax file, in every format, read by the record rules
// and decoded; checks what must hold whatever the file holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/byte_source.h"
#include "services/record_reader.h"
#include "viewer/fax_stream_decoder.h"

namespace {

class MemorySource : public vyne::host::ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size, std::size_t piece)
        : data_(data), size_(size), piece_(piece) {}
    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, size_ - next_, piece_});
        std::memcpy(buffer, data_ + next_, count);
        next_ += count;
        return count;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t piece_;
    std::size_t next_ = 0;
};

// The characters as the reader must deliver them: up to the first code 26,
// or the whole file with NUL fill to a whole record.
std::string logicalData(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto stop = bytes.find('\x1a'); stop != std::string::npos) {
        bytes.resize(stop);
    } else if (size % 128 != 0) {
        bytes.resize(size + (128 - size % 128), '\0');
    }
    return bytes;
}

// Band changes counted by walking the main step: "K" that is not the last
// character starts a six-character sequence.
long bandChanges(const std::string& bytes) {
    long changes = 0;
    std::size_t next = 0;
    while (next + 1 < bytes.size()) {
        if (bytes[next] == 'K') {
            changes += bytes[next + 1] == 'c' ? 1 : 0;
            next += 6;
        } else {
            ++next;
        }
    }
    return changes;
}

struct CheckingSurface {
    vyne::GraphicsPage pageData;
    long pauses = 0;
    vyne::GraphicsPage& page() { return pageData; }
    vyne::PauseOutcome screenFull(vyne::ViewState& state) {
        if (state.bandTop != 0 || state.screenNumber != pauses + 1) {
            std::abort();
        }
        checkPage();
        ++pauses;
        ++state.screenNumber;
        state.columnCount = 0;
        return vyne::PauseOutcome::GoOn;
    }
    void clearPage() { pageData.clear(); }
    // The decoder never draws on the prompt row, pixel rows 192 to 199.
    void checkPage() const {
        for (int y = 192; y < vyne::GraphicsPage::kHeight; ++y) {
            for (int x = 0; x < vyne::GraphicsPage::kBytesPerRow; ++x) {
                if (pageData.row(y)[x] != 0) {
                    std::abort();
                }
            }
        }
    }
};

struct WholeStream {
    std::string bytes;
    std::size_t next = 0;
    std::uint8_t read() {
        return next < bytes.size() ? static_cast<std::uint8_t>(bytes[next++]) : 26;
    }
    bool atEnd() const { return next >= bytes.size(); }
};

constexpr float kFormats[] = {1.0F, 2.0F, 3.0F, 0.0F, 2.5F};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const float format = kFormats[data[0] % 5];
    const std::size_t piece = 1 + data[1] % 200;
    data += 2;
    size -= 2;

    vyne::RecordReader reader(std::make_unique<MemorySource>(data, size, piece),
                              [](vyne::FailureCode) { std::abort(); });
    CheckingSurface surface;
    vyne::ViewState state;
    state.format = format;
    if (vyne::decodeFaxStream(reader, state, surface) != vyne::DecodeOutcome::EndOfFile) {
        std::abort();
    }
    surface.checkPage();
    if (state.bandTop % 6 != 0 || state.bandTop >= 192 || state.bandTop < 0) {
        std::abort();
    }
    const std::string logical = logicalData(data, size);
    if (surface.pauses != bandChanges(logical) / 32) {
        std::abort();
    }

    // The same characters one at a time give the same picture and state.
    WholeStream whole{logical};
    CheckingSurface other;
    vyne::ViewState otherState;
    otherState.format = format;
    vyne::decodeFaxStream(whole, otherState, other);
    if (!(other.pageData == surface.pageData) || otherState.column != state.column ||
        otherState.columnCount != state.columnCount || otherState.bandTop != state.bandTop ||
        other.pauses != surface.pauses) {
        std::abort();
    }
    return 0;
}
