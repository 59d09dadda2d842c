#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/terminal/terminal_grid.h"

namespace vyne::host {

// The control sequences Vyne writes to the terminal. Fixed ones are named
// here; those with parameters come from the builders below.
inline constexpr std::string_view kAlternateScreenOn{"\x1b[?1049h"};
inline constexpr std::string_view kAlternateScreenOff{"\x1b[?1049l"};
inline constexpr std::string_view kHideCursor{"\x1b[?25l"};
inline constexpr std::string_view kShowCursor{"\x1b[?25h"};
inline constexpr std::string_view kResetAttributes{"\x1b[0m"};
inline constexpr std::string_view kBell{"\a"};
// The terminal's answers: control sequences (CSI ? ... c for the device
// attributes, CSI ? ... S for the graphics attributes, CSI ... t for a
// window report) and the graphics protocol's own (Esc _ G ... ST).
inline constexpr std::string_view kCsiIntroducer{"\x1b["};
inline constexpr char kPrivateMarker = '?';
inline constexpr char kDeviceAttributesFinal = 'c';
inline constexpr char kGraphicsAttributesFinal = 'S';
inline constexpr char kWindowReportFinal = 't';
inline constexpr std::string_view kGraphicsAnswerIntroducer{"\x1b_G"};
// Asks the terminal for its cell size in pixels.
inline constexpr std::string_view kCellSizeQuery{"\x1b[16t"};
// The start-up queries: a one-pixel kitty image that the terminal checks
// and never shows, the largest sixel image (xterm cuts larger ones off), and
// the device attributes, which every terminal answers, last.
inline constexpr std::string_view kKittyGraphicsQuery{"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"};
inline constexpr std::string_view kSixelGeometryQuery{"\x1b[?2;1;0S"};
inline constexpr std::string_view kPrimaryAttributesQuery{"\x1b[c"};
// Ends a device control string or an application program command.
inline constexpr std::string_view kStringTerminator{"\x1b\\"};
// Alt with a key sent as Esc and the key (not as an eight-bit character),
// the terminal's own setting saved first and put back at the end.
inline constexpr std::string_view kMetaSendsEscapeOn{"\x1b[?1036s\x1b[?1036h"};
inline constexpr std::string_view kMetaSendsEscapeRestore{"\x1b[?1036r"};
// The cursor in the text screen's light grey while the viewer runs: a
// terminal whose cursor takes its default foreground (black in
// rxvt-unicode) would show none on the black the viewer paints. At the end
// the terminal's own cursor colour is set again (rxvt-unicode ignores the
// reset and keeps the grey, which shows on its white as well).
inline constexpr std::string_view kCursorColourOn{"\x1b]12;#aaaaaa\a"};
inline constexpr std::string_view kCursorColourRestore{"\x1b]112\a"};

// The openings of an application program command (ended by ST) and of an
// operating system command (ended by BEL), for a long body written straight
// after one into the output, never copied.
inline constexpr std::string_view kApcStart{"\x1b_"};
inline constexpr std::string_view kOscStart{"\x1b]"};

// A control sequence: CSI, the private marker where one is given, the
// parameters joined by ';', then the final byte.
std::string csi(std::initializer_list<int> parameters, char final, char marker = '\0');
// An application program command: Esc _, the body, ST.
std::string apc(std::string_view body);
// The opening of a device control string: Esc P, the parameters joined by
// ';', the final byte; the data and ST follow.
std::string dcsStart(std::initializer_list<int> parameters, char final);

// Cursor position, rows and columns from 1.
std::string moveTo(int row, int column);
// Select graphic rendition for a cell style.
std::string_view colours(CellStyle style);
// Clears the screen to the text screen's black (not the terminal's own
// background colour, which may be a grey).
std::string_view clearScreenSequence();
// Clears the screen to the terminal's own background.
std::string_view clearToDefaultSequence();
// Asks the terminal to resize its window to rows x columns of text.
std::string resizeWindow(int rows, int columns);

}  // namespace vyne::host
