#pragma once

#include <memory>
#include <string>

#include "host/host_file.h"
#include "services/byte_source.h"
#include "services/record_reader.h"

namespace vyne::tools {

// Opens a fax data file by its host path. Throws ToolFailure when it cannot
// be opened.
std::unique_ptr<host::HostFile> openFaxFile(const std::string& path);

// The reader over any source, a failed read throwing ToolFailure for name.
std::unique_ptr<RecordReader> faxInputOver(std::unique_ptr<ByteSource> source,
                                           const std::string& name);

}  // namespace vyne::tools
