// Arbitrary bytes as a fax file, in every format, read by the record rules
// and decoded; checks what must hold whatever the file holds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fax/fax_decoder.h"
#include "services/record_reader.h"
#include "support/services_fixtures.h"
#include "viewer/view_state.h"

namespace {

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
    vyne::PauseOutcome screenFull(const vyne::fax::DecodePosition& position) {
        if (position.bandTop != 0 || position.screenNumber != pauses + 1) {
            std::abort();
        }
        checkPage();
        ++pauses;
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

    const std::string file(reinterpret_cast<const char*>(data), size);
    vyne::RecordReader reader(
        std::make_unique<vyne::testing::ScriptedSource>(file, std::vector<std::size_t>{piece}),
        [](vyne::FailureCode, const vyne::CallSite&) { std::abort(); });
    CheckingSurface surface;
    vyne::ViewState state;
    state.format = format;
    if (vyne::fax::decodeFaxStream(reader, state, surface, vyne::fax::thinningOf(state.format)) !=
        vyne::DecodeOutcome::EndOfFile) {
        std::abort();
    }
    surface.checkPage();
    if (state.bandTop % 6 != 0 || state.bandTop >= 192 || state.bandTop < 0) {
        std::abort();
    }
    const std::string logical = vyne::testing::recordStream(file);
    if (surface.pauses != bandChanges(logical) / 32) {
        std::abort();
    }

    // The same characters one at a time give the same picture and state.
    WholeStream whole{logical};
    CheckingSurface other;
    vyne::ViewState otherState;
    otherState.format = format;
    vyne::fax::decodeFaxStream(whole, otherState, other, vyne::fax::thinningOf(otherState.format));
    if (!(other.pageData == surface.pageData) || otherState.column != state.column ||
        otherState.columnCount != state.columnCount || otherState.bandTop != state.bandTop ||
        other.pauses != surface.pauses) {
        std::abort();
    }

    // The portable inner loops give the same as the build's.
    vyne::RecordReader again(
        std::make_unique<vyne::testing::ScriptedSource>(file, std::vector<std::size_t>{piece}),
        [](vyne::FailureCode, const vyne::CallSite&) { std::abort(); });
    CheckingSurface portable;
    vyne::ViewState portableState;
    portableState.format = format;
    vyne::fax::decodeFaxStream<vyne::fax::PortableColumns>(again, portableState, portable,
                                                           vyne::fax::thinningOf(format));
    if (!(portable.pageData == surface.pageData) || portableState.column != state.column ||
        portableState.columnCount != state.columnCount || portable.pauses != surface.pauses) {
        std::abort();
    }
    return 0;
}
