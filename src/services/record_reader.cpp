#include "services/record_reader.h"

#include <cstring>

#include "services/disk_failure.h"
#include "services/disk_fault.h"

namespace vyne {

RecordReader::RecordReader(std::unique_ptr<ByteSource> source, FaultHandler onFault)
    : source_(std::move(source)), onFault_(std::move(onFault)), buffer_(kChunkSize) {}

std::uint8_t RecordReader::readAfterChunk(const CallSite& site) {
    if (fetchChunk(site)) {
        return buffer_[next_++];
    }
    return kEndOfData;
}

// Reads until the buffer is full or the source has ended, so that a short
// read never puts the fill of the last record in the middle of the data.
// A fault keeps the whole records read before it and is reported once they
// have been delivered; the record it struck is lost.
std::size_t RecordReader::fillBuffer() {
    std::size_t filled = 0;
    try {
        while (filled < buffer_.size()) {
            const std::size_t got = source_->read(buffer_.data() + filled, buffer_.size() - filled);
            if (got == 0) {
                break;
            }
            filled += got;
        }
    } catch (const DiskFaultError& error) {
        pendingFault_ = failureOf(error.fault());
        return filled - filled % kRecordSize;
    }
    return filled;
}

void RecordReader::reportFault(const CallSite& site) {
    const FailureCode fault = *pendingFault_;
    pendingFault_.reset();
    onFault_(fault, site);
}

bool RecordReader::fetchChunk(const CallSite& site) {
    if (ended_) {
        return false;
    }
    if (beforeChunk_) {
        beforeChunk_();
    }
    const std::size_t got = pendingFault_ ? 0 : fillBuffer();
    if (got == 0) {
        ended_ = true;
        next_ = end_ = 0;
        if (pendingFault_) {
            reportFault(site);
        }
        return false;
    }
    bytesRead_ += got;
    std::size_t length = got;
    if (const std::size_t partial = got % kRecordSize; partial != 0) {
        // The source ended inside a record: NUL fill to the record's end.
        const std::size_t filled = got + (kRecordSize - partial);
        std::memset(buffer_.data() + got, kFill, filled - got);
        length = filled;
    }
    if (const void* stop = std::memchr(buffer_.data(), kEndOfData, got)) {
        // The data end here: no record behind it is ever fetched, so a fault
        // there is never met.
        length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - buffer_.data());
        ended_ = true;
        pendingFault_.reset();
    } else if (got < buffer_.size() && !pendingFault_) {
        ended_ = true;
    }
    next_ = 0;
    end_ = length;
    return length > 0;
}

}  // namespace vyne
