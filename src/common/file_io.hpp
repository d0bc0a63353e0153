// File reads, and the one way files are written: a complete new file that
// takes the old one's place in a single rename, never a half-written one.
// Functions that can fail take an optional `reason`, which receives the
// system's words for the failure ("No such file or directory").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform_files.hpp"

namespace quorvel {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::string* reason = nullptr);
std::optional<std::string> ReadTextFile(const std::string& path, std::string* reason = nullptr);
// At most the first `count` bytes of a file (fewer when it is shorter).
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::uint64_t count,
                                                       std::string* reason = nullptr);
// The size of a regular file; nothing when there is none at path.
std::optional<std::uint64_t> FileSizeOf(const std::string& path, std::string* reason = nullptr);

// Whether a replaced file must survive a power failure as soon as the write
// reports success. What the user keeps and cannot make again (models,
// backups, .air files, settings) must. Logs, and what a run makes anew from
// files the user keeps (listings, assembled code, drawings), need not: as
// with a compiler's output, the cure after a power failure is to run again,
// and flushing them would cost every run the wait for the disk.
enum class Durability { Kept, Scratch };

// Replaces the file at path by the bytes (or creates it); see
// AtomicFileWriter. On failure path is unchanged.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* reason = nullptr,
                         Durability durability = Durability::Kept);
inline bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                std::string* reason = nullptr) {
    return WriteFileAtomically(path, bytes.data(), bytes.size(), reason);
}
inline bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* reason = nullptr,
                                Durability durability = Durability::Kept) {
    return WriteFileAtomically(path, text.data(), text.size(), reason, durability);
}

// The same for a large file that every run makes anew: not flushed to the
// disk, and the old file is removed just before the new one takes its
// place (renaming over an old file makes some file systems, ext4 among
// them, write the new data out at once). A rename that fails then leaves
// no file at all.
bool WriteFileAtomicallyRemovingOld(const std::string& path, const void* data, std::size_t size,
                                    std::string* reason = nullptr);

// A file written in pieces and put in place only when complete.
//
// Open: a link at path is followed, so that the file it points to is
// replaced and the link stays. A file that may not be written (no write
// permission, a folder) is refused, as opening it for writing would be. An
// existing file is locked against the other writers of this program, which
// wait for it for a while and are then refused; the lock is held until
// the rename, so a caller that reads the file after Open and writes a
// changed copy loses no other writer's change. The pieces go to a new file
// of a unique name in the same folder, made by exclusive create: a file or
// link planted under any name is never opened, and a temporary file left
// by a killed run never collides with a later one.
//
// Commit: the new file is written out to the disk, takes the permissions of
// the one it replaces and is renamed over it; the folder is written out
// too. A writer dropped without a successful Commit removes its file and
// leaves path unchanged.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path, Durability durability = Durability::Kept);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    bool Open();
    // False once any write has failed; later writes are not tried.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // removeOldFirst: see WriteFileAtomicallyRemovingOld.
    bool Commit(bool removeOldFirst = false);

    // The file replaced: path with its links followed (after Open).
    const std::string& TargetPath() const { return target_; }
    // The system's words for the last failure.
    const std::string& FailureReason() const { return reason_; }

private:
    bool LockTarget();
    bool CreateTemporary();
    bool FlushBuffer();
    void Discard();

    std::string path_;
    Durability durability_;
    std::string target_;
    std::string tmp_;
    NativeFile lock_;
    NativeFile file_;
    std::vector<char> buffer_;
    bool targetExisted_ = false;
    bool failed_ = false;
    std::string reason_;
};

// One try at locking the existing file at path (links followed), as every
// writer above does until it holds the lock: open it for writing, then
// lock it without waiting. Locked: `file` holds the lock on the file the
// path names. Replaced: the file opened was replaced or removed before it
// was locked; the next try takes the new one. `afterOpen` runs between the
// open and the lock, the moment another writer may replace the file.
enum class LockTry { Locked, Busy, Replaced, Missing, Failed };
LockTry TryLockExisting(const std::string& path, NativeFile& file, std::string* reason = nullptr,
                        const std::function<void()>& afterOpen = {});

// Changes `count` bytes of an existing file where they stand, under the lock
// the writers above take: the file keeps its identity, its links and its
// permissions, and no other file is made, so a folder the user may not
// write is no obstacle. `change` gets the bytes read at offset and alters
// them; when it returns false nothing is written. False, with a reason,
// when the file cannot be opened for writing or locked, holds fewer bytes
// there, or the write fails.
bool ChangeBytesInPlace(const std::string& path, std::uint64_t offset, std::size_t count,
                        const std::function<bool(std::span<std::uint8_t>)>& change, std::string* reason = nullptr);

bool FileExists(const std::string& path);
// Whether both paths name one existing file (through links or different
// spellings too).
bool SameFile(const std::string& a, const std::string& b);
bool DirectoryExists(const std::string& path);
bool CreateDirectoryIfMissing(const std::string& path, std::string* reason = nullptr);
bool RemoveFile(const std::string& path);
bool CopyFileReplacing(const std::string& from, const std::string& to);

// The existing file a path names, its name compared without regard to case
// (the folder part must exist as written), for names written on a file
// system that ignores case: the path itself when a file is there, else the
// first in name order of the folder's files whose names differ only in case.
// Nothing when there is none. (Windows compares names so itself.)
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

}  // namespace quorvel
