#pragma once

#include "model/text.h"

namespace vyne {

class Console;

struct BannerTexts {
    Text programName;
    Text versionText;
    Text authorLine;
};

// This program's own texts, which the main loop sets at start. The version
// is the dialogue's fixed "1.24"; a test holds the project's version, which
// --version prints, to the same.
inline const BannerTexts kVyneBanner{"Vyne", "1.24", "T. Parel, 10-07-88"};

// Draws the boxed title screen: the program's name and version inside a
// double-line box at rows 5 to 11, the title line, "by:" and the author
// line below it. Leaves the cursor at row 18, column 1.
void TitleBanner(Console& console, const BannerTexts& texts);

}  // namespace vyne
