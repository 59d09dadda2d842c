#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/screen_model.h"
#include "viewer/title_banner.h"

namespace vyne::testing {

// The rows of the screen the title banner leaves on a cleared screen, row 1
// first, each a whole row wide: the double-line box over columns 25 to 46 of
// rows 5 to 11 with the name and the version inside it, then the title line,
// "by:" and the author line. Every cell not placed here is blank.
inline std::vector<std::string> bannerRows(const BannerTexts& texts) {
    std::vector<std::string> rows(ScreenModel::kRows, std::string(ScreenModel::kColumns, ' '));
    const auto place = [&rows](int row, int column, const std::string& text) {
        rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                        text.size(), text);
    };
    const std::string doubleLine(20, '\xcd');
    place(5, 25, "\xc9" + doubleLine + "\xbb");
    for (int row = 6; row <= 10; ++row) {
        place(row, 25, "\xba");
        place(row, 46, "\xba");
    }
    place(11, 25, "\xc8" + doubleLine + "\xbc");
    place(7, 34, texts.programName);
    place(9, 32, "Vers " + texts.versionText);
    place(13, 22, "KRT-4410 Fax View Test Program");
    place(15, 35, "by:");
    place(17, 27, texts.authorLine);
    return rows;
}

}  // namespace vyne::testing
