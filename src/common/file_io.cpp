#include "common/file_io.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "common/platform.hpp"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// A whole file into a byte container (vector or string) of its size.
template <typename Buffer>
std::optional<Buffer> ReadInto(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(NativePath(path), ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    Buffer bytes(static_cast<std::size_t>(size), 0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool WriteThenRename(const std::string& path, const void* data, std::size_t size, bool removeOldFirst) {
    AtomicFileWriter writer(path);
    return writer.Open() && writer.Write(data, size) && writer.Commit(removeOldFirst);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    return ReadInto<std::vector<std::uint8_t>>(path);
}

// Straight into the string: no second copy of a large source.
std::optional<std::string> ReadTextFile(const std::string& path) { return ReadInto<std::string>(path); }

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    return WriteThenRename(path, data, size, false);
}

bool WriteFileAtomicallyRemovingOld(const std::string& path, const void* data, std::size_t size) {
    return WriteThenRename(path, data, size, true);
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)), tmp_(path_ + ".part~") {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        std::remove(tmp_.c_str());
    }
}

bool AtomicFileWriter::Open() {
    Discard();
    failed_ = false;
    file_ = std::fopen(tmp_.c_str(), "wb");
    return file_ != nullptr;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (!file_ || failed_) return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit(bool removeOldFirst) {
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok) {
        std::remove(tmp_.c_str());
        return false;
    }
    std::error_code ec;
    // The new file keeps the permissions of the one it replaces.
    auto old = fs::status(NativePath(path_), ec);
    if (!ec && fs::exists(old)) {
        fs::permissions(NativePath(tmp_), old.permissions(), fs::perm_options::replace, ec);
        if (removeOldFirst && fs::is_regular_file(old)) fs::remove(NativePath(path_), ec);
    }
    ec.clear();
    fs::rename(NativePath(tmp_), NativePath(path_), ec);
    if (ec) {
        std::remove(tmp_.c_str());
        return false;
    }
    return true;
}

FileBlocks::~FileBlocks() {
    if (file_) std::fclose(file_);
}

bool FileBlocks::Open(const std::string& path, std::size_t blockSize) {
    std::error_code ec;
    if (file_ || !fs::is_regular_file(NativePath(path), ec)) return false;
    auto size = fs::file_size(NativePath(path), ec);
    if (ec) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    blockSize_ = blockSize == 0 ? 1 : blockSize;
    remaining_ = size;
    filled_ = 0;
    atEnd_ = remaining_ == 0;
    failed_ = false;
    return true;
}

bool FileBlocks::ReadMore(std::size_t consumed) {
    if (atEnd_) return false;
    consumed = std::min(consumed, filled_);
    std::size_t kept = filled_ - consumed;
    if (consumed > 0 && kept > 0) std::memmove(buffer_.data(), buffer_.data() + consumed, kept);
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, blockSize_));
    if (buffer_.size() < kept + want) buffer_.resize(std::max(kept + want, 2 * buffer_.size()));
    std::size_t got = std::fread(buffer_.data() + kept, 1, want, file_);
    filled_ = kept + got;
    remaining_ -= got;
    if (got < want) failed_ = true;  // the file shrank, or the read failed
    if (remaining_ == 0 || got < want) {
        atEnd_ = true;
        std::fclose(file_);
        file_ = nullptr;
    }
    return got > 0;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(NativePath(path), ec);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(NativePath(a), NativePath(b), ec) && !ec;
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(NativePath(path), ec);
}

bool CreateDirectoryIfMissing(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(NativePath(path), ec)) return true;
    fs::create_directories(NativePath(path), ec);
    return fs::is_directory(NativePath(path), ec);
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(NativePath(path), ec);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    auto bytes = ReadWholeFile(from);
    if (!bytes) return false;
    return WriteFileAtomically(to, *bytes);
}

}  // namespace quorvel
