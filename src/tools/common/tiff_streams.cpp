#include "tools/common/tiff_streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

std::FILE* streamOf(thandle_t handle) { return static_cast<std::FILE*>(handle); }

thread_local int lastStreamError = 0;

tmsize_t readBytes(thandle_t handle, void* bytes, tmsize_t size) {
    return static_cast<tmsize_t>(
        std::fread(bytes, 1, static_cast<std::size_t>(size), streamOf(handle)));
}

tmsize_t writeBytes(thandle_t handle, void* bytes, tmsize_t size) {
    const std::size_t wrote =
        std::fwrite(bytes, 1, static_cast<std::size_t>(size), streamOf(handle));
    if (wrote != static_cast<std::size_t>(size)) {
        lastStreamError = errno;
        return -1;
    }
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    if (::fseeko(streamOf(handle), static_cast<off_t>(offset), whence) != 0) {
        lastStreamError = errno;
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(::ftello(streamOf(handle)));
}

int keepOpen(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) {
    std::FILE* const stream = streamOf(handle);
    std::fflush(stream);
    struct stat status {};
    if (::fstat(::fileno(stream), &status) != 0) {
        return 0;
    }
    return static_cast<toff_t>(status.st_size);
}

int noMapping(thandle_t, void**, toff_t*) { return 0; }
void noUnmapping(thandle_t, void*, toff_t) {}

// Where a seek of libtiff's leads, from the place and the size of the file.
std::uint64_t placeAfterSeek(std::uint64_t place, std::uint64_t size, toff_t to, int whence) {
    if (whence == SEEK_CUR) {
        return place + to;
    }
    if (whence == SEEK_END) {
        return size + to;
    }
    return to;
}

// A file that libtiff writes through the descriptor of a stdio stream, at
// offsets of its own from where the stream stood. libtiff goes back to link
// every new directory into the one before; through stdio each of those
// seeks would read the stream's whole buffer in again. Here the writes that
// go on at the end are gathered, everything else goes straight to the
// file, and nothing is read but what libtiff asks for.
class DescriptorFile {
public:
    DescriptorFile(std::FILE* stream, std::string& error)
        : stream_(stream), descriptor_(::fileno(stream)), base_(::ftello(stream)), error_(error) {
        gathered_.reserve(kGatherBytes);
    }

    tmsize_t read(void* bytes, tmsize_t size) {
        if (!flushGathered()) {
            return -1;
        }
        auto* at = static_cast<std::uint8_t*>(bytes);
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(size)) {
            const ssize_t got =
                ::pread(descriptor_, at + done, static_cast<std::size_t>(size) - done,
                        offset(position_ + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        position_ += done;
        return static_cast<tmsize_t>(done);
    }

    tmsize_t write(const void* bytes, tmsize_t size) {
        const auto* from = static_cast<const std::uint8_t*>(bytes);
        const auto count = static_cast<std::size_t>(size);
        const bool follows = position_ == gatheredAt_ + gathered_.size();
        if (!follows || gathered_.size() + count > kGatherBytes) {
            if (!flushGathered()) {
                return -1;
            }
            gatheredAt_ = position_;
        }
        if (count > kGatherBytes) {
            if (!writeAt(position_, from, count)) {
                return -1;
            }
            gatheredAt_ = position_ + count;
        } else {
            gathered_.insert(gathered_.end(), from, from + count);
        }
        position_ += count;
        size_ = std::max(size_, position_);
        return size;
    }

    toff_t seek(toff_t to, int whence) {
        position_ = placeAfterSeek(position_, size_, to, whence);
        return position_;
    }

    toff_t size() const { return size_; }

    // The gathered writes go out, and the stream goes on after the file.
    void close() {
        if (flushGathered() && ::fseeko(stream_, offset(size_), SEEK_SET) != 0) {
            fail();
        }
    }

private:
    static constexpr std::size_t kGatherBytes = std::size_t{1} << 16;

    off_t offset(std::uint64_t position) const { return base_ + static_cast<off_t>(position); }

    bool flushGathered() {
        if (gathered_.empty()) {
            return true;
        }
        const bool wrote = writeAt(gatheredAt_, gathered_.data(), gathered_.size());
        gatheredAt_ += gathered_.size();
        gathered_.clear();
        return wrote;
    }

    bool writeAt(std::uint64_t position, const std::uint8_t* bytes, std::size_t count) {
        while (count > 0) {
            const ssize_t wrote = ::pwrite(descriptor_, bytes, count, offset(position));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                fail();
                return false;
            }
            bytes += wrote;
            count -= static_cast<std::size_t>(wrote);
            position += static_cast<std::uint64_t>(wrote);
        }
        return true;
    }

    void fail() {
        lastStreamError = errno != 0 ? errno : EIO;
        error_ = std::strerror(lastStreamError);
    }

    std::FILE* stream_;
    int descriptor_;
    off_t base_;
    std::string& error_;
    std::uint64_t position_ = 0;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> gathered_;
    std::uint64_t gatheredAt_ = 0;
};

// A file that libtiff writes into memory.
class MemoryFile {
public:
    explicit MemoryFile(std::vector<std::uint8_t>& bytes) : bytes_(bytes) { bytes_.clear(); }

    tmsize_t read(void* into, tmsize_t size) {
        const std::size_t count =
            position_ < bytes_.size()
                ? std::min(static_cast<std::size_t>(size), bytes_.size() - position_)
                : 0;
        std::memcpy(into, bytes_.data() + position_, count);
        position_ += count;
        return static_cast<tmsize_t>(count);
    }
    tmsize_t write(const void* from, tmsize_t size) {
        const auto count = static_cast<std::size_t>(size);
        if (bytes_.size() < position_ + count) {
            bytes_.resize(position_ + count);
        }
        std::memcpy(bytes_.data() + position_, from, count);
        position_ += count;
        return size;
    }
    toff_t seek(toff_t to, int whence) {
        position_ = static_cast<std::size_t>(placeAfterSeek(position_, bytes_.size(), to, whence));
        return position_;
    }
    toff_t size() const { return bytes_.size(); }
    void close() {}

private:
    std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
};

// libtiff's calls on a file of one of the kinds above.
template <class File>
File& fileOf(thandle_t handle) {
    return *static_cast<File*>(handle);
}
template <class File>
tmsize_t readFrom(thandle_t handle, void* bytes, tmsize_t size) {
    return fileOf<File>(handle).read(bytes, size);
}
template <class File>
tmsize_t writeTo(thandle_t handle, void* bytes, tmsize_t size) {
    return fileOf<File>(handle).write(bytes, size);
}
template <class File>
toff_t seekIn(thandle_t handle, toff_t offset, int whence) {
    return fileOf<File>(handle).seek(offset, whence);
}
template <class File>
toff_t sizeOfFile(thandle_t handle) {
    return fileOf<File>(handle).size();
}
template <class File>
int closeFile(thandle_t handle) {
    fileOf<File>(handle).close();
    delete &fileOf<File>(handle);
    return 0;
}

int recordError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    *static_cast<std::string*>(user) = text.data();
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

namespace {

using Options = std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)>;

Options optionsFor(const std::string& name, std::string& error) {
    Options options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (options == nullptr) {
        throw ToolFailure(name, "out of memory");
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), recordError, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    return options;
}

}  // namespace

TiffHandle openTiffOver(std::FILE* stream, const std::string& name, const char* mode,
                        std::string& error, std::size_t largestAllocation) {
    lastStreamError = 0;
    const Options options = optionsFor(name, error);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(largestAllocation));
    return TiffHandle(TIFFClientOpenExt(name.c_str(), mode, stream, readBytes, writeBytes, seekTo,
                                        keepOpen, sizeOf, noMapping, noUnmapping, options.get()));
}

TiffHandle openTiffWriter(std::FILE* stream, const std::string& name, const char* mode,
                          std::string& error) {
    lastStreamError = 0;
    const Options options = optionsFor(name, error);
    if (std::fflush(stream) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    auto* const file = new DescriptorFile(stream, error);
    TIFF* const tiff = TIFFClientOpenExt(name.c_str(), mode, file, readFrom<DescriptorFile>,
                                         writeTo<DescriptorFile>, seekIn<DescriptorFile>,
                                         closeFile<DescriptorFile>, sizeOfFile<DescriptorFile>,
                                         noMapping, noUnmapping, options.get());
    // libtiff closes what it opened, and nothing when it could not open.
    if (tiff == nullptr) {
        delete file;
    }
    return TiffHandle(tiff);
}

TiffHandle openTiffInMemory(std::vector<std::uint8_t>& bytes, const std::string& name,
                            std::string& error) {
    const Options options = optionsFor(name, error);
    auto* const file = new MemoryFile(bytes);
    TIFF* const tiff = TIFFClientOpenExt(
        name.c_str(), "w", file, readFrom<MemoryFile>, writeTo<MemoryFile>, seekIn<MemoryFile>,
        closeFile<MemoryFile>, sizeOfFile<MemoryFile>, noMapping, noUnmapping, options.get());
    if (tiff == nullptr) {
        delete file;
    }
    return TiffHandle(tiff);
}

int lastTiffStreamError() { return lastStreamError; }

}  // namespace vyne::tools
