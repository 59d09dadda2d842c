#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "model/screen_model.h"
#include "model/text.h"
#include "services/byte_source.h"
#include "services/disk_fault.h"
#include "services/record_reader.h"

namespace vyne::testing {

// Bytes held in memory, handed out in pieces of the given sizes (taken in
// turn, over and over; empty: as much as asked for). With a fault set, the
// read that would deliver the byte at faultAt throws instead.
class ScriptedSource : public ByteSource {
public:
    explicit ScriptedSource(std::string bytes, std::vector<std::size_t> pieces = {})
        : bytes_(std::move(bytes)), pieces_(std::move(pieces)) {}

    ScriptedSource& failAt(std::size_t offset, DiskFault fault) {
        faultAt_ = offset;
        fault_ = fault;
        return *this;
    }

    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        ++calls_;
        std::size_t count = std::min(size, bytes_.size() - next_);
        if (!pieces_.empty()) {
            count = std::min(count, pieces_[piece_++ % pieces_.size()]);
        }
        if (faultAt_ && next_ + count > *faultAt_) {
            // A real read may hand over what came before the bad spot
            // first; this one does when it can, then fails on the next call.
            if (next_ >= *faultAt_) {
                throw DiskFaultError(fault_);
            }
            count = *faultAt_ - next_;
        }
        std::copy_n(bytes_.data() + next_, count, buffer);
        next_ += count;
        return count;
    }

    int calls() const { return calls_; }

private:
    std::string bytes_;
    std::vector<std::size_t> pieces_;
    std::size_t piece_ = 0;
    std::size_t next_ = 0;
    std::optional<std::size_t> faultAt_;
    DiskFault fault_ = DiskFault::MediaError;
    int calls_ = 0;
};

// Everything a reader delivers before its end test turns true, read the way
// the decoder does: test, then read.
inline std::string deliveredBeforeEnd(RecordReader& reader) {
    std::string delivered;
    while (!reader.atEnd()) {
        delivered += static_cast<char>(reader.read());
    }
    return delivered;
}

// What the record rules make of a file's bytes: the bytes up to the first
// code 26, or, without one, the bytes NUL-filled to a whole record.
inline std::string recordStream(const std::string& file) {
    const auto stop = file.find('\x1a');
    if (stop != std::string::npos) {
        return file.substr(0, stop);
    }
    std::string stream = file;
    const std::size_t partial = file.size() % RecordReader::kRecordSize;
    if (partial != 0) {
        stream.append(RecordReader::kRecordSize - partial, '\0');
    }
    return stream;
}

// A file of the given length without code 26: each byte tells its place.
inline std::string filler(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        const auto code = static_cast<char>('0' + i % 64);
        bytes[i] = code;
    }
    return bytes;
}

// A failure report as it stands on its row: the message, " at address ",
// four and four upper-case hexadecimal digits, then blanks to column 80.
inline bool isReportRow(const std::string& row, const std::string& message) {
    static const std::regex kAddress(" at address [0-9A-F]{4}:[0-9A-F]{4} *");
    return row.size() == static_cast<std::size_t>(ScreenModel::kColumns) &&
           row.compare(0, message.size(), message) == 0 &&
           std::regex_match(row.substr(message.size()), kAddress);
}

}  // namespace vyne::testing
