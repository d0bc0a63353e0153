// Whole-file reads and all-or-nothing writes. A model is read once into
// memory; a file is only ever replaced by a complete new one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);
std::optional<std::string> ReadTextFile(const std::string& path);

// Writes the bytes to a temporary file beside path and renames it over path.
// On failure path is unchanged and the temporary file is gone.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
inline bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}
inline bool WriteFileAtomically(const std::string& path, const std::string& text) {
    return WriteFileAtomically(path, text.data(), text.size());
}

// The same, but the old file is removed just before the new one takes its
// place: renaming over an old file makes some file systems (ext4) write the
// new data out at once, which costs a large derived file more than its
// making. A rename that fails then leaves no file at all.
bool WriteFileAtomicallyRemovingOld(const std::string& path, const void* data, std::size_t size);

// A file written in pieces and put in place only when complete: the pieces
// go to a temporary file beside path, which Commit renames over path (the
// new file keeps the replaced one's permissions). A writer dropped without
// a successful Commit removes its temporary file and leaves path unchanged.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    bool Open();
    // False once any write has failed; later writes are not tried.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // removeOldFirst: see WriteFileAtomicallyRemovingOld.
    bool Commit(bool removeOldFirst = false);

private:
    void Discard();

    std::string path_;
    std::string tmp_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// A file read front to back in blocks, for large texts read once: a small
// buffer is reused instead of the whole file being held in memory.
class FileBlocks {
public:
    FileBlocks() = default;
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;
    ~FileBlocks();

    // Opens a regular file; false when it cannot be read.
    bool Open(const std::string& path, std::size_t blockSize = 128 * 1024);
    // The bytes read and not yet dropped.
    std::string_view Window() const { return std::string_view(buffer_.data(), filled_); }
    // Drops the window's first `consumed` bytes and reads the next block
    // after the rest. False, with AtEnd(), once the file is read (or a read
    // fails: then Failed() too).
    bool ReadMore(std::size_t consumed);
    bool AtEnd() const { return atEnd_; }
    bool Failed() const { return failed_; }
    // Bytes of the file not read yet (its size, right after Open).
    std::uint64_t Remaining() const { return remaining_; }

private:
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::size_t filled_ = 0;
    std::size_t blockSize_ = 0;
    std::uint64_t remaining_ = 0;  // bytes of the file's size when opened not read yet
    bool atEnd_ = true;
    bool failed_ = false;
};

bool FileExists(const std::string& path);
// Whether both paths name one existing file (through links or different
// spellings too).
bool SameFile(const std::string& a, const std::string& b);
bool DirectoryExists(const std::string& path);
bool CreateDirectoryIfMissing(const std::string& path);
bool RemoveFile(const std::string& path);
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace quorvel
