#include "tools/write/page_files.h"

#include "tools/output/output_file.h"
#include "tools/write/screen_image.h"

namespace vyne::tools {

void PageFiles::takeScreen(const GraphicsPage& page) {
    OutputFile file(pattern_.nameOf(written_ + 1));
    if (holdsPages(format_)) {
        const auto document = makePageDocument(format_, file, 1, inputName_);
        document->takeScreen(page);
        document->finish();
    } else {
        const auto writer = makeBitmapWriter(format_, file, kScreenWidth, kScreenRows);
        writeScreen(*writer, page);
        writer->finish();
    }
    file.commit();
    ++written_;
}

}  // namespace vyne::tools
