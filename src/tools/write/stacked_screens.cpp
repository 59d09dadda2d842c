/*
 * Passes each screen's rows on to one bitmap writer, which finish then completes.
 */
#include "tools/write/stacked_screens.h"

#include "tools/write/screen_image.h"

namespace vyne::tools {

void StackedScreens::takeScreen(const GraphicsPage& page) { writeScreen(*writer_, page); }

void StackedScreens::finish() { writer_->finish(); }

}  // namespace vyne::tools
