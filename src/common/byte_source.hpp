// Bytes read at absolute offsets, from memory or from a file a window at a
// time: identification and the checker read what they need of a model and
// never hold the whole of a large file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/platform_files.hpp"

namespace quorvel {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to `width` bytes from offset: fewer at the end of the source, none
    // outside it. The span is valid until the next call.
    virtual Bytes Span(std::int64_t offset, std::size_t width) = 0;

    bool Has(std::int64_t offset, std::int64_t width) {
        return offset >= 0 && width >= 0 && static_cast<std::uint64_t>(offset) <= Size() &&
               static_cast<std::uint64_t>(width) <= Size() - static_cast<std::uint64_t>(offset);
    }
    std::optional<std::uint8_t> U8(std::int64_t off) { return ReadU8(Span(off, 1), 0); }
    std::optional<std::uint16_t> U16(std::int64_t off) { return ReadU16(Span(off, 2), 0); }
    std::optional<std::int16_t> I16(std::int64_t off) { return ReadI16(Span(off, 2), 0); }
    std::optional<std::uint32_t> U32(std::int64_t off) { return ReadU32(Span(off, 4), 0); }
    std::optional<std::int32_t> I32(std::int64_t off) { return ReadI32(Span(off, 4), 0); }
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(Bytes bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    Bytes Span(std::int64_t offset, std::size_t width) override;

private:
    Bytes bytes_;
};

// A file read through a window of `windowSize` bytes (more when one read
// asks for more), moved as the reads move.
class FileSource : public ByteSource {
public:
    explicit FileSource(std::size_t windowSize = 16 * 1024) : windowSize_(windowSize) {}
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool Open(const std::string& path, std::string* reason = nullptr);
    // Reads through a file opened elsewhere (a locked one), which must stay
    // open while this source is used.
    bool Borrow(NativeFile& file, std::string* reason = nullptr);
    void Close();
    // Which file is read.
    std::optional<FileIdentity> Identity() const { return source_->Identity(); }
    std::uint64_t Size() const override { return size_; }
    Bytes Span(std::int64_t offset, std::size_t width) override;
    // The file's first `count` bytes (fewer when it is shorter), read apart
    // from the window.
    std::optional<std::vector<std::uint8_t>> ReadStart(std::uint64_t count);
    // A read failed: the source then looks shorter than the file is.
    bool Failed() const { return failed_; }
    const std::string& FailureReason() const { return reason_; }

private:
    bool TakeSize(std::string* reason);

    NativeFile file_;
    NativeFile* source_ = &file_;  // file_, or a borrowed file
    std::size_t windowSize_;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
    bool failed_ = false;
    std::string reason_;
};

}  // namespace quorvel
