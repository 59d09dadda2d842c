/*
 * Writes each screen through a fresh writer into its own file, which is committed only after the
 * writer has finished.
 */
#include "tools/write/page_files.h"

#include "tools/output/output_file.h"

namespace vyne::tools {

void PageFiles::takeScreen(const GraphicsPage& page) {
    OutputFile file(pattern_.nameOf(written_ + 1), names_);
    const std::unique_ptr<ScreenWriter> writer = format_.makeWriter({file, 1, compression_});
    writer->takeScreen(page);
    writer->finish();
    file.commit();
    ++written_;
}

}  // namespace vyne::tools
