/*
 * Checks the table of call sites against a second copy of its values written out by hand, and
 * against the source text under src/. The one test walks that copy, compares code, name and report
 * text with the real entry, and searches the sources for the places that mention the constant. The
 * codes gathered on the way are compared at the end with those of call_site::kAll, so an entry
 * missing from either side fails.
 */
#include "services/call_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/failure_code.h"
#include "support/file_contents.h"

namespace vyne {
namespace {

// A place of the table as its failure report must show it, and the one
// source file of src/ that calls a service from it.
struct Place {
    // Bound to the real constant, while the fields below hold the expected values, so the two can
    // disagree.
    const CallSite& site;
    // The identifier as text, because the source search compares characters; it must be spelled
    // exactly as in the code.
    std::string_view constant;
    std::uint16_t code;
    std::string_view name;
    std::string_view report;
    std::string_view usedIn;
};

// A new call site needs a row here as well as in call_site::kAll. The report ends in the code as
// four hexadecimal digits: 0x012C gives "1F6A:012C".
const Place kPlaces[] = {
    {call_site::kFilePromptCursor, "kFilePromptCursor", 0x0110,
     "file prompt: cursor to the prompt row", "1F6A:0110", "viewer/main_loop.cpp"},
    {call_site::kListCurrentDirectory, "kListCurrentDirectory", 0x0120,
     "file prompt: list the current directory", "1F6A:0120", "viewer/main_loop.cpp"},
    {call_site::kListDriveA, "kListDriveA", 0x0128, "file prompt: list drive A", "1F6A:0128",
     "viewer/main_loop.cpp"},
    {call_site::kListDriveB, "kListDriveB", 0x012C, "file prompt: list drive B", "1F6A:012C",
     "viewer/main_loop.cpp"},
    {call_site::kOpenPicture, "kOpenPicture", 0x0140, "view file: open the picture file",
     "1F6A:0140", "viewer/main_loop.cpp"},
    {call_site::kEndPromptCursor, "kEndPromptCursor", 0x0160,
     "end prompt: cursor to the prompt row", "1F6A:0160", "viewer/main_loop.cpp"},
    {call_site::kHelpPromptCursor, "kHelpPromptCursor", 0x0210,
     "help prompt: cursor to the prompt row", "1F6A:0210", "viewer/help_prompt.cpp"},
    {call_site::kScreenPauseCursor, "kScreenPauseCursor", 0x0310,
     "screen pause: cursor to the prompt row", "1F6A:0310", "viewer/screen_pause.cpp"},
    {call_site::kBannerTextCursor, "kBannerTextCursor", 0x0410, "title banner: cursor to a text",
     "1F6A:0410", "viewer/title_banner.cpp"},
    {call_site::kBannerPromptCursor, "kBannerPromptCursor", 0x0420,
     "title banner: cursor below the box", "1F6A:0420", "viewer/title_banner.cpp"},
    {call_site::kPictureStream, "kPictureStream", 0x0510, "decoder: the picture file's stream",
     "1F6A:0510", "viewer/fax_stream_decoder.cpp"},
    {call_site::kDecoderCharacterRead, "kDecoderCharacterRead", 0x0520, "decoder: read a character",
     "1F6A:0520", "viewer/fax_stream_decoder.cpp"},
    {call_site::kDecoderEndTest, "kDecoderEndTest", 0x0524, "decoder: end test", "1F6A:0524",
     "viewer/fax_stream_decoder.cpp"},
    {call_site::kDecoderSelectorRead, "kDecoderSelectorRead", 0x0528, "decoder: read a selector",
     "1F6A:0528", "viewer/fax_stream_decoder.cpp"},
    {call_site::kDecoderParameterRead, "kDecoderParameterRead", 0x052C, "decoder: read a parameter",
     "1F6A:052C", "viewer/fax_stream_decoder.cpp"},
};

bool isIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether text names the constant whole, not as the start of a longer name.
bool names(std::string_view text, std::string_view constant) {
    // A bare constant without the call_site:: prefix does not count as a use.
    const std::string qualified = "call_site::" + std::string{constant};
    // A longer name must not hide a later whole one: looking for kListDriveA in
    // "call_site::kListDriveAll, call_site::kListDriveA", the first hit is followed by 'l' and
    // rejected, and the search goes on to the second.
    for (std::size_t at = text.find(qualified); at != std::string_view::npos;
         at = text.find(qualified, at + 1)) {
        const std::size_t end = at + qualified.size();
        // The test for the end of the text comes first, since text[end] would then be out of
        // range.
        if (end == text.size() || !isIdentifierCharacter(text[end])) {
            return true;
        }
    }
    return false;
}

// The files of src/, from src/, that name the constant.
std::set<std::string> filesNaming(std::string_view constant) {
    const std::filesystem::path sources = std::filesystem::path(VYNE_SOURCE_DIR) / "src";
    std::set<std::string> files;
    // A missing directory throws here, so it cannot pass for an empty result.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const std::string extension = entry.path().extension().string();
        // File type and extension are tested first, so other files are not read. The search is on
        // plain text: a mention in a comment counts as a use.
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h") &&
            names(testing::readWhole(entry.path()), constant)) {
            // The path is taken relative to src/ to match usedIn.
            files.insert(entry.path().lexically_relative(sources).string());
        }
    }
    return files;
}

// Every place in the table has the code its report shows, a code and a
// name of its own, and is used by the part of the viewer it names and by
// no other; the table holds these places and no others.
TEST(CallSites, EachPlaceReportsItsOwnCodeAndIsUsedWhereItIsNamed) {
    std::set<std::uint16_t> codes;
    std::set<std::string_view> placeNames;
    for (const Place& place : kPlaces) {
        EXPECT_EQ(place.site.code, place.code) << place.constant;
        EXPECT_EQ(place.site.name, place.name) << place.constant;
        EXPECT_EQ(LocationCode::of(place.site).text(), place.report) << place.constant;
        EXPECT_TRUE(codes.insert(place.site.code).second) << place.constant << " shares its code";
        EXPECT_TRUE(placeNames.insert(place.site.name).second)
            << place.constant << " is named twice";
        // Comparing whole sets catches both a constant that nobody uses and one used in a second
        // file.
        EXPECT_EQ(filesNaming(place.constant), std::set<std::string>{std::string{place.usedIn}})
            << place.constant;
    }
    // A vector keeps duplicates, so a code listed twice in kAll makes the lists differ in length.
    std::vector<std::uint16_t> tableCodes;
    for (const CallSite& site : call_site::kAll) {
        tableCodes.push_back(site.code);
    }
    // The set iterates in ascending order, so the order of kAll does not matter.
    std::sort(tableCodes.begin(), tableCodes.end());
    EXPECT_EQ(tableCodes, std::vector<std::uint16_t>(codes.begin(), codes.end()))
        << "call_site::kAll holds other places than these";
}

}  // namespace
}  // namespace vyne
