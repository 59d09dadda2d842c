#include "viewer/title_banner.h"

#include "services/call_sites.h"
#include "services/console.h"

namespace vyne {

namespace {

constexpr unsigned char kTopLeft = 201;
constexpr unsigned char kHorizontal = 205;
constexpr unsigned char kTopRight = 187;
constexpr unsigned char kVertical = 186;
constexpr unsigned char kBottomLeft = 200;
constexpr unsigned char kBottomRight = 188;

constexpr int kBoxTop = 5;
constexpr int kBoxLeft = 25;
constexpr int kInnerWidth = 20;
constexpr int kInnerHeight = 5;
constexpr int kBoxBottom = kBoxTop + kInnerHeight + 1;

constexpr std::string_view kVersionLabel = "Vers ";
constexpr std::string_view kTitleLine = "KRT-4410 Fax View Test Program";
constexpr std::string_view kByLine = "by:";

void printRow(Console& console, int row, int column, const Text& text) {
    console.moveCursor(row, column, call_site::kBannerTextCursor);
    console.printLine(text);
}

Text boxRow(unsigned char left, unsigned char inner, unsigned char right) {
    return textOf(left) + Text(kInnerWidth, static_cast<char>(inner)) + textOf(right);
}

}  // namespace

void TitleBanner(Console& console, const BannerTexts& texts) {
    printRow(console, kBoxTop, kBoxLeft, boxRow(kTopLeft, kHorizontal, kTopRight));
    for (int row = kBoxTop + 1; row < kBoxBottom; ++row) {
        printRow(console, row, kBoxLeft, boxRow(kVertical, ' ', kVertical));
    }
    printRow(console, kBoxBottom, kBoxLeft, boxRow(kBottomLeft, kHorizontal, kBottomRight));

    printRow(console, kBoxTop + 2, kBoxLeft + 9, texts.programName);
    console.moveCursor(kBoxTop + 4, kBoxLeft + 7, call_site::kBannerPromptCursor);
    console.printText(Text{kVersionLabel});
    console.printLine(texts.versionText);
    printRow(console, kBoxBottom + 2, kBoxLeft - 3, Text{kTitleLine});
    printRow(console, kBoxBottom + 4, kBoxLeft + 10, Text{kByLine});
    printRow(console, kBoxBottom + 6, kBoxLeft + 2, texts.authorLine);
}

}  // namespace vyne
