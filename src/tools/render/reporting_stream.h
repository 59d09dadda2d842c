#pragma once

#include <cstddef>
#include <cstdint>

#include "services/record_reader.h"
#include "tools/render/progress_line.h"

namespace vyne::tools {

// The reader as the decoder takes it, telling the progress line the bytes
// read at each end test.
class ReportingStream {
public:
    ReportingStream(RecordReader& reader, ProgressLine& progress)
        : reader_(reader), progress_(progress) {}

    std::uint8_t read() { return reader_.read(); }
    bool atEnd() {
        const bool end = reader_.atEnd();
        progress_.bytesRead(reader_.bytesRead(), reader_.sizeHint());
        return end;
    }
    const std::uint8_t* buffered() const { return reader_.buffered(); }
    std::size_t bufferedCount() const { return reader_.bufferedCount(); }
    void consume(std::size_t count) { reader_.consume(count); }

private:
    RecordReader& reader_;
    ProgressLine& progress_;
};

}  // namespace vyne::tools
