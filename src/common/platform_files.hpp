// The file-system calls that differ between Windows and POSIX systems, for
// the writers that replace files whole and the repairs that change a few
// bytes in place: handles, exclusive create, advisory locks, flushes to
// disk, rename over an existing file, links and the system's error texts.
// Everything above this (file_io.hpp) is portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// The system's text for its last failed call (errno, GetLastError), such as
// "No such file or directory".
std::string LastSystemErrorText();
// The text for "permission denied" in the system's words.
std::string PermissionDeniedText();

// Which file a path names: its volume and its number on that volume. Two
// names of one file (links, other spellings) give the same identity.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path (links followed); nothing when there is
// no such file.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The path of the file a path finally names: symbolic links are followed,
// a relative link from its own folder, so that a writer replaces the file a
// link points to and the link stays. A path without links comes back as it
// is, and so does the end of a chain that points nowhere yet.
std::string ResolveLinks(const std::string& path);

// Whether the path names a folder (links followed).
bool IsFolder(const std::string& path);

// An open file, closed when dropped.
class NativeFile {
public:
    NativeFile() = default;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile();

    // Opens an existing file for reading, shared with every other reader
    // and writer. A folder is refused.
    bool OpenForReading(const std::string& path, std::string* reason);
    // Opens an existing file for reading and writing, without truncating
    // it. A file that grants nobody write access (no write permission bit,
    // the read-only attribute) is refused even where the system would let
    // this user write it, and so is a folder.
    bool OpenForWriting(const std::string& path, std::string* reason);
    // Creates a new file for writing; fails when anything, a link included,
    // already has the name.
    bool CreateNew(const std::string& path, std::string* reason, bool* nameTaken);

    bool IsOpen() const;
    std::optional<std::uint64_t> Size() const;
    std::optional<FileIdentity> Identity() const;

    // An exclusive advisory lock on the file, without waiting; released when
    // the file is closed. It covers no data, so reads and writes of the file
    // through other handles go on as usual. (On Windows a named mutex of the
    // file's identity: a file open anywhere cannot be renamed over there, so
    // the lock must outlive the handle until the rename.)
    bool TryLock();

    // Reads up to n bytes at offset; the count read, or nothing on error.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, void* out, std::size_t n);
    // Writes all n bytes at the current end of what was written so far.
    bool Append(const void* data, std::size_t n, std::string* reason);
    // Writes all n bytes at offset.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t n, std::string* reason);
    // Writes the file's data out to the disk.
    bool FlushToDisk(std::string* reason);
    // Gives this new file the permissions (and, where allowed, the owner)
    // of another file; best effort.
    void TakeAccessFrom(const NativeFile& other);

    bool Close(std::string* reason = nullptr);

private:
    friend bool RenameOver(const std::string&, const std::string&, NativeFile&, std::string*);
#ifdef _WIN32
    void ReleaseLock();
    void* handle_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
    void* lock_ = nullptr;  // the mutex held
#else
    int fd_ = -1;
#endif
    std::uint64_t appendAt_ = 0;
};

// Renames `from` over `to` in one step: readers see the old file or the new
// one, never neither. `heldLock` is the lock on `to`, released after the
// rename (or, where the system cannot rename over an open file, just
// before it).
bool RenameOver(const std::string& from, const std::string& to, NativeFile& heldLock, std::string* reason);

// Writes a folder's entries (a rename in it) out to the disk; best effort.
void FlushFolder(const std::string& folder);

// Removes a file (a link itself, not what it points to); false when it
// could not be removed.
bool RemoveName(const std::string& path);

// Removes the regular file at path when no live writer holds it: on POSIX
// systems when its advisory lock (TryLock) is free, on Windows when no
// handle is open on it. The lock or the exclusive handle is held while the
// name is removed, so a writer that takes the file meanwhile keeps it. A
// link is neither followed nor removed. True when the file was removed.
bool RemoveIfUnlocked(const std::string& path);

// Makes sure `folder` is a folder only this user can write: creates it
// (readable and writable by the user alone) when missing, without following
// a link; an existing one must be a real folder, not a link, owned by this
// user, and is then closed to everyone else. False, with the reason, when
// the name is taken by anything else (a link, a file, another user's
// folder). On Windows, where the temporary folder is the user's own, the
// folder is created and must not be a link.
bool MakePrivateFolder(const std::string& folder, std::string* reason);

// A name for this user that tells users apart in a shared folder: the user
// number on POSIX systems, empty on Windows.
std::string UserFolderTag();

int CurrentProcessId();
void SleepMilliseconds(int ms);

}  // namespace quorvel
