#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fax/fax_format.h"
#include "services/byte_source.h"
#include "services/failure_code.h"

namespace vyne {

// Sequential reading of a disk file by the record rules: the file is read in
// 128-byte records, the last one filled up with NUL bytes, and the first
// code 26 ends the data. Underneath it reads large chunks; the record rules
// then come down to one logical stream: the file's bytes up to the first
// code 26, or, without one, up to the end of the last record. Past that end
// every character read is code 26.
class RecordReader {
public:
    static constexpr std::size_t kRecordSize = 128;
    static constexpr std::size_t kChunkSize = 64 * 1024;
    static constexpr std::uint8_t kEndOfData = fax::kEndOfData;
    static constexpr std::uint8_t kFill = 0;

    // Called when the source fails, with the place of the read that met the
    // fault; it is expected not to return (it ends the program or throws).
    // Should it return, the data end there. As on a record-by-record reader,
    // every whole record read before the fault is delivered first: the fault
    // is reported when the record it struck is needed, unless a code 26 ends
    // the data before it.
    using FaultHandler = std::function<void(FailureCode, const CallSite&)>;

    RecordReader(std::unique_ptr<ByteSource> source, FaultHandler onFault);

    // The next character; code 26 once the data have ended. A fault is
    // reported at the given place.
    std::uint8_t read(const CallSite& site = {}) {
        if (next_ < end_) {
            return buffer_[next_++];
        }
        return readAfterChunk(site);
    }

    // True when no character is left or the next one is code 26. Consumes
    // nothing.
    bool atEnd(const CallSite& site = {}) {
        if (next_ < end_) {
            return false;
        }
        return !fetchChunk(site);
    }

    // The characters that are buffered and certain to be data, for loops
    // that take many at a time; consume(n) takes n of them.
    const std::uint8_t* buffered() const { return buffer_.data() + next_; }
    std::size_t bufferedCount() const { return end_ - next_; }
    void consume(std::size_t count) { next_ += count; }

    std::uint64_t bytesRead() const { return bytesRead_; }
    std::uint64_t sizeHint() const { return source_->sizeHint(); }
    void setFaultHandler(FaultHandler onFault) { onFault_ = std::move(onFault); }
    // Called before each chunk is read from the source, all the data before
    // it taken: where a reader of the whole file (the viewer's decoder) has
    // put everything it read so far to use.
    void setBeforeEachChunk(std::function<void()> beforeChunk) {
        beforeChunk_ = std::move(beforeChunk);
    }

private:
    std::uint8_t readAfterChunk(const CallSite& site);
    bool fetchChunk(const CallSite& site);
    std::size_t fillBuffer();
    void reportFault(const CallSite& site);

    std::unique_ptr<ByteSource> source_;
    FaultHandler onFault_;
    std::function<void()> beforeChunk_;
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    std::uint64_t bytesRead_ = 0;
    bool ended_ = false;
    std::optional<FailureCode> pendingFault_;
};

}  // namespace vyne
