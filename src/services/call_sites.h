#pragma once

#include <array>

#include "services/failure_code.h"

namespace vyne::call_site {

// Every place that calls a service that can fail, under the fixed code that
// the second group of its failure report shows. A new place gets a code of
// its own here; codes never move.
inline constexpr CallSite kFilePromptCursor{0x0110, "file prompt: cursor to the prompt row"};
inline constexpr CallSite kListCurrentDirectory{0x0120, "file prompt: list the current directory"};
inline constexpr CallSite kListDriveA{0x0128, "file prompt: list drive A"};
inline constexpr CallSite kListDriveB{0x012C, "file prompt: list drive B"};
inline constexpr CallSite kOpenPicture{0x0140, "view file: open the picture file"};
inline constexpr CallSite kEndPromptCursor{0x0160, "end prompt: cursor to the prompt row"};
inline constexpr CallSite kHelpPromptCursor{0x0210, "help prompt: cursor to the prompt row"};
inline constexpr CallSite kScreenPauseCursor{0x0310, "screen pause: cursor to the prompt row"};
inline constexpr CallSite kBannerTextCursor{0x0410, "title banner: cursor to a text"};
inline constexpr CallSite kBannerPromptCursor{0x0420, "title banner: cursor below the box"};
inline constexpr CallSite kPictureStream{0x0510, "decoder: the picture file's stream"};
inline constexpr CallSite kDecoderCharacterRead{0x0520, "decoder: read a character"};
inline constexpr CallSite kDecoderEndTest{0x0524, "decoder: end test"};
inline constexpr CallSite kDecoderSelectorRead{0x0528, "decoder: read a selector"};
inline constexpr CallSite kDecoderParameterRead{0x052C, "decoder: read a parameter"};

inline constexpr std::array kAll{
    kFilePromptCursor, kListCurrentDirectory, kListDriveA,           kListDriveB,
    kOpenPicture,      kEndPromptCursor,      kHelpPromptCursor,     kScreenPauseCursor,
    kBannerTextCursor, kBannerPromptCursor,   kPictureStream,        kDecoderCharacterRead,
    kDecoderEndTest,   kDecoderSelectorRead,  kDecoderParameterRead,
};

}  // namespace vyne::call_site
