// Arbitrary names at the opening: each has exactly one outcome, and a name
// that opens anything opens a file of the current directory itself.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "services/file_name.h"
#include "support/headless_host.h"
#include "support/test_site.h"
#include "support/viewer_harness.h"

namespace {

// A directory with two files, a subdirectory holding a third, and a file
// beside the directory: only the first two may ever open.
struct Fixture {
    vyne::testing::TempDirectory outside;
    std::filesystem::path current = outside.path() / "CURRENT";
    Fixture() {
        std::filesystem::create_directories(current / "SUB");
        outside.write("OUTSIDE.DAT", "outside");
        outside.write("CURRENT/FAX1.DAT", "first");
        outside.write("CURRENT/B.TXT", "second");
        outside.write("CURRENT/SUB/INNER.DAT", "inner");
    }
};

void checkParse(const std::string& name) {
    const vyne::ParsedFileName parsed = vyne::parseFileName(name);
    if (const auto* disk = std::get_if<vyne::DiskFileName>(&parsed)) {
        if (disk->baseName.size() != 8 || disk->extension.size() != 3 || disk->drive > 25) {
            std::abort();
        }
        for (const char c : disk->baseName + disk->extension) {
            if (static_cast<unsigned char>(c) < 32) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const std::string name(reinterpret_cast<const char*>(data), size);
    checkParse(name);

    vyne::host::Drives drives(fixture.current.string());
    vyne::HeadlessDisplay display;
    vyne::ScriptedKeyboard keys;
    vyne::Console console(display, keys);
    vyne::FileService files(console, drives);
    console.setGraphicsMode();
    try {
        files.openForReading(1, name, vyne::testing::kTestSite);
    } catch (const vyne::ProgramEnd& end) {
        if (end.kind() != vyne::EndKind::Failure || files.isOpen(1)) {
            std::abort();
        }
        return 0;
    }
    if (!files.isOpen(1)) {
        std::abort();
    }
    try {
        const std::string first = files.readChars(1, 6, vyne::testing::kTestSite);
        if (first.rfind("first", 0) != 0 && first.rfind("second", 0) != 0) {
            std::abort();
        }
    } catch (const vyne::ProgramEnd&) {
        // The keyboard device: its end test is refused, reading waits for
        // keys that the script does not have.
    } catch (const vyne::ScriptExhausted&) {
    }
    return 0;
}
