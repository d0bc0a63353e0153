// Whole-file reads and all-or-nothing writes. A model is read once into
// memory; a file is only ever replaced by a complete new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectoryIfMissing(const std::string& path);
bool RemoveFile(const std::string& path);
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace quorvel
