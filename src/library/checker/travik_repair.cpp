#include "library/checker/travik_repair.hpp"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/file_io.hpp"

namespace quorvel::travik {

namespace {

// A model the user has made read-only must stay untouched, even though the
// new file replaces it by a rename that the folder would allow.
bool CanOpenForWriting(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool RewriteField(const std::string& path, std::int64_t fieldOffset,
                  const std::function<std::uint32_t(std::uint32_t old)>& newValue) {
    if (!CanOpenForWriting(path)) return false;
    auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    auto old = ReadU32(*bytes, fieldOffset);
    if (!old) return false;
    std::uint32_t value = newValue(*old);
    auto at = bytes->begin() + fieldOffset;
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    if (!WriteFileAtomically(path, *bytes)) return false;
    auto written = ReadWholeFile(path);
    return written && written->size() == bytes->size() && ReadU32(*written, fieldOffset) == value;
}

}  // namespace

bool CorrectLengthField(const std::string& path, std::int64_t fieldOffset, std::int64_t shortfall) {
    return RewriteField(path, fieldOffset, [shortfall](std::uint32_t old) {
        // The field is 32 bits wide; the arithmetic wraps as the field does.
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(old)) - shortfall);
    });
}

bool SetLengthField(const std::string& path, std::int64_t fieldOffset, std::int32_t length) {
    return RewriteField(path, fieldOffset, [length](std::uint32_t) { return static_cast<std::uint32_t>(length); });
}

}  // namespace quorvel::travik
