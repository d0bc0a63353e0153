/*
 * Opens, writes, locks, replaces and removes files and private folders, with a Windows branch and
 * a POSIX branch. NativeFile owns one open handle or descriptor, reads and writes at explicit
 * offsets, and keeps its own append position. TryLock takes an exclusive writer lock: on Windows a
 * session-wide named mutex keyed on the file's volume and index, elsewhere flock on the
 * descriptor. RenameOver moves one name over another and only then closes the NativeFile given as
 * heldLock, lock included, so the lock lasts until the move is done; FlushFolder writes the folder
 * entry out on POSIX. RemoveIfUnlocked deletes a file only when it gets that lock first (POSIX) or
 * an unshared open (Windows).
 */
#include "common/platform_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

#include "common/platform.hpp"

namespace quorvel {

namespace {

// Every reason out-parameter may be null, and the text is then dropped.
void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

}  // namespace

#ifdef _WIN32

namespace {

// Paths are 8-bit texts in the system's code page; the wide calls take them
// converted (NativePath).
std::wstring Wide(const std::string& s) { return NativePath(s).native(); }

std::string ErrorText(DWORD code) {
    char* text = nullptr;
    // FormatMessage allocates the buffer itself, freed with LocalFree; a code it does not know
    // gives "system error N".
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string s = n && text ? std::string(text, n) : "system error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '.')) s.pop_back();
    return s;
}

HANDLE AsHandle(void* h) { return static_cast<HANDLE>(h); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Splits a 64-bit offset into the two 32-bit halves OVERLAPPED carries: 0x100000010 gives Offset
// 0x10 and OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return ov;
}

// The volume serial and the 64-bit file index built from its two halves identify the file apart
// from the path used to reach it.
std::optional<FileIdentity> IdentityOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

HANDLE OpenForQuery(const std::string& path) {
    // Access 0 asks only for attributes and all sharing is allowed, so this works on files others
    // hold open; FILE_FLAG_BACKUP_SEMANTICS is what lets a folder open at all. Without
    // FILE_FLAG_OPEN_REPARSE_POINT a link is followed to its target.
    return CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::string LastSystemErrorText() { return ErrorText(GetLastError()); }
std::string PermissionDeniedText() { return ErrorText(ERROR_ACCESS_DENIED); }

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    HANDLE h = OpenForQuery(path);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    auto id = IdentityOfHandle(h);
    CloseHandle(h);
    return id;
}

std::string ResolveLinks(const std::string& path) {
    HANDLE h = OpenForQuery(path);
    if (h == INVALID_HANDLE_VALUE) return path;
    // 32768 wide characters covers the longest path the wide calls accept; a result at or above
    // it, or a failure, returns the path unchanged.
    std::wstring buf(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= buf.size()) return path;
    buf.resize(n);
    // Strips the prefix the call adds: \\?\UNC\server\share becomes \\server\share, and \\?\C:\x
    // becomes C:\x.
    if (buf.rfind(L"\\\\?\\UNC\\", 0) == 0) buf = L"\\\\" + buf.substr(8);
    else if (buf.rfind(L"\\\\?\\", 0) == 0) buf = buf.substr(4);
    return PathText(std::filesystem::path(buf));
}

bool IsFolder(const std::string& path) {
    DWORD a = GetFileAttributesW(Wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The source is left closed and without a lock, so its destructor frees nothing.
NativeFile::NativeFile(NativeFile&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)),
      lock_(std::exchange(other.lock_, nullptr)),
      appendAt_(other.appendAt_) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        // Closing first releases this object's own handle and lock before it takes the other's.
        Close();
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        lock_ = std::exchange(other.lock_, nullptr);
        appendAt_ = other.appendAt_;
    }
    return *this;
}

NativeFile::~NativeFile() { Close(); }

bool NativeFile::IsOpen() const { return AsHandle(handle_) != INVALID_HANDLE_VALUE; }

bool NativeFile::OpenForReading(const std::string& path, std::string* reason) {
    Close();
    // Full sharing lets other readers and writers keep the file open meanwhile.
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    handle_ = h;
    return true;
}

bool NativeFile::OpenForWriting(const std::string& path, std::string* reason) {
    Close();
    DWORD a = GetFileAttributesW(Wide(path).c_str());
    // A read-only file or a folder is refused with access-denied text; a missing file passes this
    // check and then fails in CreateFileW under OPEN_EXISTING.
    if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        SetReason(reason, PermissionDeniedText());
        return false;
    }
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    handle_ = h;
    return true;
}

bool NativeFile::CreateNew(const std::string& path, std::string* reason, bool* nameTaken) {
    Close();
    if (nameTaken) *nameTaken = false;
    // CREATE_NEW fails when the name exists, so no existing file is taken over; the share mode
    // leaves out write, so no other handle may write while this one is open.
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (nameTaken) *nameTaken = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS;
        SetReason(reason, ErrorText(e));
        return false;
    }
    handle_ = h;
    // A new file is empty, so appending starts at 0.
    appendAt_ = 0;
    return true;
}

std::optional<std::uint64_t> NativeFile::Size() const {
    LARGE_INTEGER size;
    if (!IsOpen() || !GetFileSizeEx(AsHandle(handle_), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<FileIdentity> NativeFile::Identity() const {
    if (!IsOpen()) return std::nullopt;
    return IdentityOfHandle(AsHandle(handle_));
}

bool NativeFile::TryLock() {
    auto id = Identity();
    // Refused when the handle gives no identity or this object already holds a lock.
    if (!id || lock_) return false;
    // One name per file on its volume, for every process of the session. A
    // mutex left by a killed process is abandoned, and taken as free.
    wchar_t name[64];
    swprintf(name, 64, L"Local\\quorvel-writer-%llx-%llx", static_cast<unsigned long long>(id->volume),
             static_cast<unsigned long long>(id->index));
    HANDLE m = CreateMutexW(nullptr, FALSE, name);
    if (!m) return false;
    // A zero timeout makes this a try: WAIT_TIMEOUT means another holder, and the mutex handle is
    // closed again.
    DWORD r = WaitForSingleObject(m, 0);
    if (r != WAIT_OBJECT_0 && r != WAIT_ABANDONED) {
        CloseHandle(m);
        return false;
    }
    lock_ = m;
    return true;
}

void NativeFile::ReleaseLock() {
    if (!lock_) return;
    // A mutex is owned by the thread that took it, so ReleaseMutex succeeds only on the thread
    // that called TryLock.
    ReleaseMutex(static_cast<HANDLE>(lock_));
    CloseHandle(static_cast<HANDLE>(lock_));
    lock_ = nullptr;
}

// Returns how many bytes were read, which is fewer than n when the file ends first; only an error
// other than end of file gives nullopt.
std::optional<std::size_t> NativeFile::ReadAt(std::uint64_t offset, void* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        OVERLAPPED ov = At(offset + done);
        // ReadFile counts in DWORD, so requests go in chunks of at most 1 GiB (1u << 30); a 3 GiB
        // read takes three calls.
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(AsHandle(handle_), static_cast<char*>(out) + done, want, &got, &ov)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return std::nullopt;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool NativeFile::WriteAt(std::uint64_t offset, const void* data, std::size_t n, std::string* reason) {
    std::size_t done = 0;
    while (done < n) {
        OVERLAPPED ov = At(offset + done);
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD put = 0;
        // A write reporting zero bytes counts as failure, so the loop cannot spin.
        if (!WriteFile(AsHandle(handle_), static_cast<const char*>(data) + done, want, &put, &ov) || put == 0) {
            SetReason(reason, LastSystemErrorText());
            return false;
        }
        done += put;
    }
    return true;
}

bool NativeFile::Append(const void* data, std::size_t n, std::string* reason) {
    // The position moves only after the whole block is written; a failed append leaves appendAt_
    // as it was, so the next append writes over the partial data.
    if (!WriteAt(appendAt_, data, n, reason)) return false;
    appendAt_ += n;
    return true;
}

bool NativeFile::FlushToDisk(std::string* reason) {
    if (FlushFileBuffers(AsHandle(handle_))) return true;
    SetReason(reason, LastSystemErrorText());
    return false;
}

void NativeFile::TakeAccessFrom(const NativeFile&) {
    // A new file takes the folder's inherited access, as every new file
    // there does; the read-only attribute never reaches a file we replace.
}

bool NativeFile::Close(std::string* reason) {
    bool ok = true;
    if (IsOpen()) {
        ok = CloseHandle(AsHandle(handle_)) != 0;
        if (!ok) SetReason(reason, LastSystemErrorText());
        handle_ = INVALID_HANDLE_VALUE;
    }
    // Releases the lock even when no handle is open, which RenameOver needs after closing the
    // handle itself.
    ReleaseLock();
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, NativeFile& heldLock, std::string* reason) {
    constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    constexpr int kTries = 100;  // a reader elsewhere holds the file open for a moment
    std::wstring wfrom = Wide(from), wto = Wide(to);
    // A file open anywhere, this writer's own handle included, cannot be
    // renamed over: the handle goes, the lock stays until the rename is done.
    if (heldLock.IsOpen()) {
        // The raw handle is closed instead of calling Close, so lock_ stays held through the
        // rename.
        CloseHandle(AsHandle(heldLock.handle_));
        heldLock.handle_ = INVALID_HANDLE_VALUE;
    }
    bool ok = false;
    DWORD error = 0;
    // Retries only access-denied and sharing violations, up to 100 times with 10 ms pauses, about
    // one second; any other error stops at once.
    for (int i = 0; i < kTries && !ok; ++i) {
        ok = MoveFileExW(wfrom.c_str(), wto.c_str(), kFlags) != 0;
        error = ok ? 0 : GetLastError();
        if (!ok && error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
        if (!ok) Sleep(10);
    }
    if (!ok) SetReason(reason, ErrorText(error));
    // The lock goes whether or not the move succeeded.
    heldLock.Close();
    return ok;
}

void FlushFolder(const std::string&) {
    // MOVEFILE_WRITE_THROUGH has written the rename out already.
}

bool RemoveName(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

bool RemoveIfUnlocked(const std::string& path) {
    // No sharing: refused while any handle, a live writer's, is open.
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    // Setting the disposition marks the file for deletion, which takes effect when this handle
    // closes.
    FILE_DISPOSITION_INFO dispose{TRUE};
    bool ok = GetFileInformationByHandle(h, &info) &&
              !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
              SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose);
    CloseHandle(h);
    return ok;
}

bool MakePrivateFolder(const std::string& folder, std::string* reason) {
    std::wstring w = Wide(folder);
    // An existing folder is accepted; on Windows only its kind is checked below, not its owner or
    // rights.
    if (!CreateDirectoryW(w.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    DWORD a = GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        SetReason(reason, "the name is taken by something other than a folder of this user");
        return false;
    }
    return true;
}

// Empty on Windows; on POSIX it is the effective user id.
std::string UserFolderTag() { return std::string(); }

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

void SleepMilliseconds(int ms) { Sleep(static_cast<DWORD>(ms)); }

#else  // POSIX

namespace {

std::string ErrorText(int code) { return std::generic_category().message(code); }

// Retries a call that a signal interrupted.
template <typename Call>
auto Retrying(Call call) {
    for (;;) {
        auto r = call();
        // Returns the first result that is not negative or that failed with anything but EINTR;
        // errno still holds that failure's reason.
        if (r >= 0 || errno != EINTR) return r;
    }
}

constexpr int kMaxLinks = 40;

}  // namespace

std::string LastSystemErrorText() { return ErrorText(errno); }
std::string PermissionDeniedText() { return ErrorText(EACCES); }

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string ResolveLinks(const std::string& path) {
    std::string p = path;
    // Only the final name is followed, link by link; folders along the way stay as written, and a
    // chain longer than kMaxLinks is left unresolved.
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        // A link's st_size is its target's length; when it is 0, 4096 is used. One byte extra lets
        // a truncated readlink be detected.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(p.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return p;
        target.resize(static_cast<std::size_t>(n));
        if (!target.empty() && target[0] == '/') {
            p = target;
        } else {
            std::string folder = FolderOf(p);
            // A relative target counts from the link's folder: /a/l pointing at b gives /a/b, /l
            // gives /b, and l in the current folder gives b.
            p = folder.empty() ? target : (folder == "/" ? folder : folder + "/") + target;
        }
    }
    return p;  // a loop: opening it reports the system's reason
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only the descriptor moves; a flock lock on it goes along, since it belongs to the descriptor.
NativeFile::NativeFile(NativeFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), appendAt_(other.appendAt_) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        appendAt_ = other.appendAt_;
    }
    return *this;
}

NativeFile::~NativeFile() { Close(); }

bool NativeFile::IsOpen() const { return fd_ >= 0; }

namespace {

// A folder, a device or a pipe opens on POSIX systems too; none is a file
// to read or replace. (Opened without waiting, so that a pipe cannot hang
// the open.)
bool RefuseOtherThanFile(int fd, std::string* reason) {
    // Returns true when the caller must give up.
    struct stat st;
    if (fstat(fd, &st) != 0) {
        SetReason(reason, LastSystemErrorText());
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        int flags = fcntl(fd, F_GETFL);
        // For a regular file O_NONBLOCK is cleared again, so later reads and writes behave as on a
        // normal open.
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return false;
    }
    SetReason(reason, S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : std::string("not a regular file"));
    return true;
}

}  // namespace

bool NativeFile::OpenForReading(const std::string& path, std::string* reason) {
    Close();
    int fd = Retrying([&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    if (RefuseOtherThanFile(fd, reason)) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool NativeFile::OpenForWriting(const std::string& path, std::string* reason) {
    Close();
    int fd = Retrying([&] { return open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    if (RefuseOtherThanFile(fd, reason)) {
        close(fd);
        return false;
    }
    struct stat st;
    // No write permission for anyone marks a file read-only for everyone,
    // the administrator too, as the read-only attribute does on Windows.
    if (fstat(fd, &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        SetReason(reason, PermissionDeniedText());
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool NativeFile::CreateNew(const std::string& path, std::string* reason, bool* nameTaken) {
    Close();
    if (nameTaken) *nameTaken = false;
    // O_CREAT with O_EXCL fails with EEXIST when anything, a link included, has the name; the 0666
    // mode is reduced by the umask.
    int fd = Retrying([&] { return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0) {
        if (nameTaken) *nameTaken = errno == EEXIST;
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    fd_ = fd;
    appendAt_ = 0;
    return true;
}

std::optional<std::uint64_t> NativeFile::Size() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FileIdentity> NativeFile::Identity() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// LOCK_NB makes this a try, and flock refuses it when another open of the file holds the lock,
// even in this process; the lock ends when the descriptor closes.
bool NativeFile::TryLock() {
    // flock, not fcntl: an fcntl lock is dropped when the process closes
    // any other handle of the same file, such as the one a read uses.
    return fd_ >= 0 && Retrying([&] { return flock(fd_, LOCK_EX | LOCK_NB); }) == 0;
}

std::optional<std::size_t> NativeFile::ReadAt(std::uint64_t offset, void* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        // pread leaves the file position alone; a short read is continued, and only end of file, a
        // 0 result, stops early.
        ssize_t got = Retrying(
            [&] { return pread(fd_, static_cast<char*>(out) + done, n - done, static_cast<off_t>(offset + done)); });
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool NativeFile::WriteAt(std::uint64_t offset, const void* data, std::size_t n, std::string* reason) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = Retrying([&] {
            return pwrite(fd_, static_cast<const char*>(data) + done, n - done, static_cast<off_t>(offset + done));
        });
        if (put <= 0) {
            // A write of 0 bytes for a nonzero count is reported as a full disk.
            SetReason(reason, put < 0 ? LastSystemErrorText() : ErrorText(ENOSPC));
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool NativeFile::Append(const void* data, std::size_t n, std::string* reason) {
    if (!WriteAt(appendAt_, data, n, reason)) return false;
    appendAt_ += n;
    return true;
}

bool NativeFile::FlushToDisk(std::string* reason) {
    if (Retrying([&] { return fsync(fd_); }) == 0) return true;
    SetReason(reason, LastSystemErrorText());
    return false;
}

void NativeFile::TakeAccessFrom(const NativeFile& other) {
    struct stat st;
    if (fd_ < 0 || other.fd_ < 0 || fstat(other.fd_, &st) != 0) return;
    // The owner first: a change of owner may clear the set-id bits.
    [[maybe_unused]] int ignored = fchown(fd_, st.st_uid, st.st_gid);
    // 07777 keeps the permission, set-id and sticky bits and drops the file type: st_mode 0100644
    // gives 0644.
    fchmod(fd_, st.st_mode & 07777);
}

bool NativeFile::Close(std::string* reason) {
    if (fd_ < 0) return true;
    bool ok = close(fd_) == 0;
    if (!ok) SetReason(reason, LastSystemErrorText());
    // The descriptor counts as closed even when close reports an error, so it is never closed
    // twice.
    fd_ = -1;
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, NativeFile& heldLock, std::string* reason) {
    // rename replaces the target in one step; the lock is given up only after, whether or not it
    // succeeded.
    bool ok = rename(from.c_str(), to.c_str()) == 0;
    if (!ok) SetReason(reason, LastSystemErrorText());
    heldLock.Close();
    return ok;
}

void FlushFolder(const std::string& folder) {
    // An fsync of the folder writes a rename's entry to disk; an empty name means the current
    // folder, and failures are ignored.
    int fd = Retrying([&] { return open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return;
    Retrying([&] { return fsync(fd); });
    close(fd);
}

bool RemoveName(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RemoveIfUnlocked(const std::string& path) {
    // O_NOFOLLOW refuses a link at the name, and O_NONBLOCK keeps a pipe from hanging the open.
    int fd = Retrying([&] { return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) return false;
    struct stat held, named;
    // The flock succeeds only when no writer holds the lock through TryLock; it is held across the
    // unlink and dropped by close.
    bool ok = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
              Retrying([&] { return flock(fd, LOCK_EX | LOCK_NB); }) == 0 &&
              // Still the file locked, not one made under the name meanwhile.
              lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
              unlink(path.c_str()) == 0;
    close(fd);
    return ok;
}

bool MakePrivateFolder(const std::string& folder, std::string* reason) {
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    // The 0700 mode can only be narrowed by the umask; EEXIST lets an existing entry go on to the
    // checks.
    if (mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    // Opened without following a link, then judged by what was opened.
    int fd = Retrying([&] { return open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0) {
        // ELOOP comes from O_NOFOLLOW meeting a link, and ENOTDIR from O_DIRECTORY meeting a file.
        SetReason(reason, errno == ELOOP || errno == ENOTDIR
                              ? std::string("the name is taken by a link or a file, not a folder of this user")
                              : LastSystemErrorText());
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        SetReason(reason, LastSystemErrorText());
    } else if (st.st_uid != geteuid()) {
        ok = false;
        SetReason(reason, "the folder belongs to another user");
    } else if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
        ok = false;
        SetReason(reason, LastSystemErrorText());
    }
    close(fd);
    return ok;
}

// The effective user id in decimal, such as "1000".
std::string UserFolderTag() { return std::to_string(static_cast<unsigned long>(geteuid())); }

int CurrentProcessId() { return static_cast<int>(getpid()); }

void SleepMilliseconds(int ms) {
    // 2500 ms gives 2 s and 500000000 ns; on EINTR nanosleep leaves the remaining time in t, so
    // the loop sleeps only the rest.
    timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

#endif

}  // namespace quorvel
