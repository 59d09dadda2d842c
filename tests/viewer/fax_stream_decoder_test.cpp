#include "viewer/fax_stream_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/console.h"
#include "services/drive_files.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "services/record_reader.h"
#include "support/headless_host.h"
#include "support/services_fixtures.h"
#include "support/test_site.h"

namespace vyne {
namespace {

// A drive whose only file, FAX.DAT, holds the given bytes and fails to read
// at a given offset.
class FaultyDrive : public DriveFiles {
public:
    FaultyDrive(std::string bytes, std::size_t faultAt)
        : bytes_(std::move(bytes)), faultAt_(faultAt) {}

    std::optional<std::vector<ShortName>> shortNames(int /*drive*/) const override {
        return std::vector<ShortName>{{"FAX", "DAT"}};
    }
    Opened open(int /*drive*/, std::string_view /*base*/,
                std::string_view /*extension*/) const override {
        auto source = std::make_unique<testing::ScriptedSource>(bytes_);
        source->failAt(faultAt_, DiskFault::MediaError);
        return {FileOpenResult::Opened, std::move(source)};
    }
    Opened openHostPath(std::string_view /*hostPath*/) const override { return {}; }
    Text shownNameOf(std::string_view hostPath) const override { return Text{hostPath}; }

private:
    std::string bytes_;
    std::size_t faultAt_;
};

// A read fault is reported at the decoder's call that first needs the
// struck data, each call under its own fixed code.
TEST(FaxStreamDecoder, ReportsAReadFaultUnderTheCodeOfTheDecodersCall) {
    struct FaultCase {
        const char* name;
        std::string data;  // the file up to the fault
        const char* report;
    };
    constexpr std::size_t kChunk = RecordReader::kChunkSize;
    const FaultCase cases[] = {
        {"between columns", std::string(kChunk, '0'), "Disk Media Error at address 1F6A:0524"},
        {"after a K", std::string(kChunk - 1, '0') + "K", "Disk Media Error at address 1F6A:0524"},
        {"amid the parameters", std::string(kChunk - 4, '0') + "Kc12",
         "Disk Media Error at address 1F6A:052C"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FaultyDrive drive(c.data + std::string(4096, '0'), c.data.size());
        HeadlessDisplay display;
        ScriptedKeyboard keys;
        Console console(display, keys);
        FileService files(console, drive);
        console.setGraphicsMode();
        files.openForReading(kPictureFile, "FAX.DAT", testing::kTestSite);
        ViewState state;
        state.format = 1.0F;
        try {
            FaxStreamDecoder(console, files, state);
            ADD_FAILURE() << "no fault reported";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.report(), c.report);
        }
    }
}

}  // namespace
}  // namespace vyne
