#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_terminal.h"

namespace vyne::e2e {

inline constexpr std::size_t kScreenColumns = 80;

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// A whole row of an 80-column screen: the text (one column a byte), then
// blanks to the end.
inline std::string paddedRow(std::string_view text) {
    return std::string{text} + blanks(kScreenColumns - std::min(text.size(), kScreenColumns));
}

// The characters of a UTF-8 screen row from a column on (from 1).
inline std::string cellsOf(std::string_view row, int column, int count) {
    std::size_t at = 0;
    const auto skipCharacter = [&] {
        do {
            ++at;
        } while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xc0) == 0x80);
    };
    for (int skipped = 1; skipped < column && at < row.size(); ++skipped) {
        skipCharacter();
    }
    const std::size_t from = at;
    for (int taken = 0; taken < count && at < row.size(); ++taken) {
        skipCharacter();
    }
    return std::string{row.substr(from, at - from)};
}

// The rows of the main screen that are not blank.
inline std::vector<std::string> writtenRows(const PtyTerminal& terminal, int rows) {
    std::vector<std::string> written;
    for (int row = 1; row <= rows; ++row) {
        if (terminal.row(row).find_first_not_of(' ') != std::string::npos) {
            written.push_back(terminal.row(row));
        }
    }
    return written;
}

// The 12-character entries of a listing row, one blank between them, sorted
// (a listing comes in directory order).
inline std::vector<std::string> entriesOf(const std::string& row) {
    constexpr std::size_t kEntry = 12;
    constexpr std::size_t kStride = kEntry + 1;
    std::vector<std::string> entries;
    for (std::size_t at = 0; at + kEntry <= row.size(); at += kStride) {
        const std::string entry = row.substr(at, kEntry);
        if (entry != std::string(kEntry, ' ')) {
            entries.push_back(entry);
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace vyne::e2e
