/*
 * Implements reads of whole files or their first bytes, the write-then-rename path of
 * AtomicFileWriter, changes of bytes in place, and small file and folder queries. Every writer
 * locks an existing target through TryLockExisting, which LockExisting retries with growing
 * pauses. AtomicFileWriter needs Open, then any number of Writes, then Commit, and it keeps the
 * lock until the rename. Discard, which the destructor runs again, removes a temporary file that
 * was never put in place.
 */
#include "common/file_io.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

#include "common/platform.hpp"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// How long a writer waits for another writer of the same file before it
// gives up: far longer than any write of a model takes.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr std::size_t kWriteBuffer = 64 * 1024;
// Only a name already taken leads to another try; any other failure to create ends the attempts.
constexpr int kTemporaryNameTries = 100;

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::string BusyText() { return "the file is being written by another program"; }

}  // namespace

LockTry TryLockExisting(const std::string& path, NativeFile& file, std::string* reason,
                        const std::function<void()>& afterOpen) {
    if (!IdentityOf(path)) return LockTry::Missing;
    std::string why;
    if (!file.OpenForWriting(path, &why)) {
        if (!IdentityOf(path)) return LockTry::Replaced;  // removed meanwhile: look again
        SetReason(reason, why);
        return LockTry::Failed;
    }
    if (afterOpen) afterOpen();
    // TryLock does not wait: a lock held elsewhere gives Busy, and the caller decides whether to
    // try again.
    if (!file.TryLock()) {
        file.Close();
        return LockTry::Busy;
    }
    // The file opened may have been replaced before its lock was free: the
    // lock must cover the file the path names now.
    if (file.Identity() == IdentityOf(path)) return LockTry::Locked;
    file.Close();
    return LockTry::Replaced;
}

namespace {

template <typename Buffer>
std::optional<Buffer> ReadInto(const std::string& path, std::uint64_t limit, std::string* reason) {
    NativeFile f;
    if (!f.OpenForReading(path, reason)) return std::nullopt;
    auto size = f.Size();
    if (!size) {
        SetReason(reason, LastSystemErrorText());
        return std::nullopt;
    }
    // limit caps the read at the caller's count. Both whole-file readers pass the largest value,
    // so only the file's size bounds them.
    std::uint64_t want = std::min(*size, limit);
    // Sizes above half the addressable range are refused before any allocation is tried.
    if (want > std::numeric_limits<std::size_t>::max() / 2) {
        SetReason(reason, "the file is too large to be read");
        return std::nullopt;
    }
    Buffer bytes(static_cast<std::size_t>(want), 0);
    auto got = f.ReadAt(0, bytes.data(), bytes.size());
    if (!got) {
        SetReason(reason, LastSystemErrorText());
        return std::nullopt;
    }
    bytes.resize(*got);  // a file that shrank meanwhile gives what it holds
    return bytes;
}

// Locks the existing file at path (links followed) with an open handle for
// writing. Waits while another writer holds the lock; a file replaced while
// this one waited is locked anew, so the lock always covers the file that
// the path names. `missing`: there is no file at path (then false).
bool LockExisting(const std::string& path, NativeFile& file, std::string* reason, bool* missing) {
    *missing = false;
    // The first try runs at once. Later tries sleep 2, 4, 8, 16 and 32 ms, then 50 ms each, until
    // ten seconds have passed. A timeout reports the file as busy, whatever the last try returned.
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    int pause = 2;
    for (bool first = true;; first = false) {
        if (!first) {
            if (std::chrono::steady_clock::now() >= deadline) {
                SetReason(reason, BusyText());
                return false;
            }
            SleepMilliseconds(pause);
            pause = std::min(pause * 2, 50);
        }
        switch (TryLockExisting(path, file, reason)) {
            case LockTry::Locked: return true;
            case LockTry::Missing: *missing = true; return false;
            case LockTry::Failed: return false;
            case LockTry::Busy:
            case LockTry::Replaced: break;  // the file the path names next is tried
        }
    }
}

// Twelve hexadecimal digits that differ between runs, processes and calls.
std::string UniqueTag() {
    std::random_device device;
    // Two 32-bit draws fill 64 bits, and the clock reading and the process id are folded in as
    // well.
    std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    bits ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits ^= static_cast<std::uint64_t>(CurrentProcessId()) << 40;
    static const char kDigits[] = "0123456789abcdef";
    std::string tag;
    // Only the low 48 bits are used, lowest nibble first, so only the low 8 bits of the process
    // id, shifted to bit 40, reach the tag.
    for (int i = 0; i < 12; ++i) tag += kDigits[(bits >> (4 * i)) & 0xF];
    return tag;
}

std::string FolderWithSeparator(const std::string& path) {
    std::string folder = FolderOf(path);
    if (!folder.empty() && !IsPathSeparator(folder.back())) folder += PathSeparator();
    return folder;
}

bool WriteThenRename(const std::string& path, const void* data, std::size_t size, std::string* reason,
                     Durability durability, bool removeOldFirst) {
    AtomicFileWriter writer(path, durability);
    // The steps run in order and stop at the first failure; the writer's destructor then removes
    // any temporary file.
    bool ok = writer.Open() && writer.Write(data, size) && writer.Commit(removeOldFirst);
    if (!ok) SetReason(reason, writer.FailureReason());
    return ok;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::string* reason) {
    return ReadInto<std::vector<std::uint8_t>>(path, std::numeric_limits<std::uint64_t>::max(), reason);
}

// Straight into the string: no second copy of a large source.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* reason) {
    return ReadInto<std::string>(path, std::numeric_limits<std::uint64_t>::max(), reason);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::uint64_t count,
                                                       std::string* reason) {
    return ReadInto<std::vector<std::uint8_t>>(path, count, reason);
}

std::optional<std::uint64_t> FileSizeOf(const std::string& path, std::string* reason) {
    NativeFile f;
    if (!f.OpenForReading(path, reason)) return std::nullopt;
    auto size = f.Size();
    if (!size) SetReason(reason, LastSystemErrorText());
    return size;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* reason,
                         Durability durability) {
    return WriteThenRename(path, data, size, reason, durability, false);
}

bool WriteFileAtomicallyRemovingOld(const std::string& path, const void* data, std::size_t size,
                                    std::string* reason) {
    return WriteThenRename(path, data, size, reason, Durability::Scratch, true);
}

AtomicFileWriter::AtomicFileWriter(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
    file_.Close();
    // This removal is what leaves path unchanged after a write that was abandoned.
    if (!tmp_.empty()) RemoveName(tmp_);
    tmp_.clear();
    buffer_.clear();
    lock_.Close();
}

bool AtomicFileWriter::LockTarget() {
    bool missing = false;
    // targetExisted_ records whether there was a file to lock; Commit uses it to decide whether
    // the old file may be removed first.
    targetExisted_ = LockExisting(target_, lock_, &reason_, &missing);
    // A missing target is not a failure, because the rename will create it. A busy timeout or an
    // open failure returns false with reason_ set.
    return targetExisted_ || missing;
}

bool AtomicFileWriter::CreateTemporary() {
    std::string folder = FolderWithSeparator(target_);
    for (int i = 0; i < kTemporaryNameTries; ++i) {
        // A short name of its own, whatever the target's length: it never
        // passes the file system's limit on names.
        tmp_ = folder + ".quorvel-" + UniqueTag() + ".tmp";
        bool taken = false;
        if (file_.CreateNew(tmp_, &reason_, &taken)) {
            // When an existing target is locked, the new file takes access from the locked handle
            // through TakeAccessFrom.
            if (lock_.IsOpen()) file_.TakeAccessFrom(lock_);
            return true;
        }
        if (!taken) break;
    }
    tmp_.clear();
    return false;
}

bool AtomicFileWriter::Open() {
    // Discard runs first, so calling Open again drops the previous temporary file and lock.
    Discard();
    failed_ = false;
    reason_.clear();
    // Links are resolved once here, and the lock, the temporary's folder and the rename all use
    // target_.
    target_ = ResolveLinks(path_);
    if (!LockTarget()) return false;
    if (!CreateTemporary()) {
        lock_.Close();
        return false;
    }
    buffer_.reserve(kWriteBuffer);
    return true;
}

bool AtomicFileWriter::FlushBuffer() {
    if (buffer_.empty()) return true;
    bool ok = file_.Append(buffer_.data(), buffer_.size(), &reason_);
    buffer_.clear();
    return ok;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    // Before a successful Open, or after any failed write, nothing is written.
    if (!file_.IsOpen() || failed_) return false;
    // Example: with 60 KiB buffered, a 4 KiB piece fits exactly and is buffered. An 8 KiB piece
    // instead flushes the buffer and is then appended directly, leaving the buffer empty.
    if (buffer_.size() + size <= kWriteBuffer) {
        const char* p = static_cast<const char*>(data);
        buffer_.insert(buffer_.end(), p, p + size);
        return true;
    }
    if (!FlushBuffer() || !file_.Append(data, size, &reason_)) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit(bool removeOldFirst) {
    if (!file_.IsOpen()) return false;
    bool ok = !failed_ && FlushBuffer();
    if (ok && durability_ == Durability::Kept) ok = file_.FlushToDisk(&reason_);
    std::string why;
    // A close error is recorded only when nothing failed before, so reason_ keeps the first
    // failure.
    if (!file_.Close(&why) && ok) {
        ok = false;
        reason_ = why;
    }
    if (ok && removeOldFirst && targetExisted_) RemoveName(target_);
    // The lock on the old file is still held at the rename, and RenameOver receives it.
    if (ok) ok = RenameOver(tmp_, target_, lock_, &reason_);
    if (!ok) {
        Discard();
        return false;
    }
    // The temporary now bears the target's name; clearing tmp_ stops Discard in the destructor
    // from removing it.
    tmp_.clear();
    if (durability_ == Durability::Kept) FlushFolder(FolderOf(target_));
    return true;
}

bool ChangeBytesInPlace(const std::string& path, std::uint64_t offset, std::size_t count,
                        const std::function<bool(std::span<std::uint8_t>)>& change, std::string* reason) {
    NativeFile file;
    bool missing = false;
    // This is the same lock loop the writers use, with the same ten-second wait.
    if (!LockExisting(path, file, reason, &missing)) {
        if (missing) {
            // The system's own words for a file that is not there.
            NativeFile probe;
            // The probe opens only to fill reason with the system's text; the result is false all
            // the same.
            probe.OpenForReading(path, reason);
        }
        return false;
    }
    std::vector<std::uint8_t> bytes(count);
    auto got = file.ReadAt(offset, bytes.data(), count);
    if (!got) {
        SetReason(reason, LastSystemErrorText());
        return false;
    }
    // A short read means the range runs past the end of the file, so nothing is changed.
    if (*got < count) {
        SetReason(reason, "the file ends before the bytes to change");
        return false;
    }
    if (!change(bytes)) return false;
    // The changed bytes are flushed to the disk before the close, whose result is the final
    // answer.
    if (!file.WriteAt(offset, bytes.data(), count, reason) || !file.FlushToDisk(reason)) return false;
    return file.Close(reason);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // Only a regular file counts; a folder or any error gives false.
    return fs::is_regular_file(NativePath(path), ec);
}

bool SameFile(const std::string& a, const std::string& b) {
    auto x = IdentityOf(a);
    return x && x == IdentityOf(b);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(NativePath(path), ec);
}

bool CreateDirectoryIfMissing(const std::string& path, std::string* reason) {
    std::error_code ec;
    if (fs::is_directory(NativePath(path), ec)) return true;
    std::error_code made;
    fs::create_directories(NativePath(path), made);
    // Checked again after creating, so a folder made by another process meanwhile still counts as
    // success.
    if (fs::is_directory(NativePath(path), ec)) return true;
    SetReason(reason, made ? made.message() : std::string("a file stands where the folder would be"));
    return false;
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(NativePath(path), ec);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    auto bytes = ReadWholeFile(from);
    if (!bytes) return false;
    // The whole source is held in memory, and the copy is written with Kept durability.
    return WriteFileAtomically(to, *bytes);
}

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
    if (FileExists(path)) return path;
#ifdef _WIN32
    return std::nullopt;
#else
    std::string folder = FolderOf(path);
    std::string name = FileNameOf(path);
    if (name.empty()) return std::nullopt;
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = lower(name);
    std::string best;
    std::error_code ec;
    for (fs::directory_iterator it(NativePath(folder.empty() ? "." : folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string candidate = PathText(it->path().filename());
        // A candidate counts only when it is a regular file and its name, lowered byte by byte
        // with tolower, equals the lowered wanted name.
        if (lower(candidate) != wanted || !it->is_regular_file(ec)) continue;
        // Among several matches the smallest name in byte order wins, so the answer does not
        // depend on the folder's listing order.
        if (best.empty() || candidate < best) best = candidate;
    }
    if (best.empty()) return std::nullopt;
    return FolderWithSeparator(path) + best;
#endif
}

}  // namespace quorvel
