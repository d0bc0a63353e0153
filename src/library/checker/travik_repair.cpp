#include "library/checker/travik_repair.hpp"

#include <cstdio>
#include <functional>

#include "common/byte_reader.hpp"
#include "common/file_io.hpp"

namespace quorvel::travik {

namespace {

// The 4 bytes are written where they stand, in the file itself: a link to
// the model stays a link to it, and a model in a folder the user may not
// write can still be repaired. A model the user may not write is refused.
bool RewriteField(const std::string& path, std::int64_t fieldOffset,
                  const std::function<std::uint32_t(std::uint32_t old)>& newValue) {
    if (fieldOffset < 0) return false;
    std::uint32_t value = 0;
    bool changed = ChangeBytesInPlace(path, static_cast<std::uint64_t>(fieldOffset), 4, [&](std::span<std::uint8_t> b) {
        value = newValue(PeekU32(b.data()));
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return true;
    });
    if (!changed) return false;
    // Read back: the field must now hold the value.
    auto written = ReadFileStart(path, static_cast<std::uint64_t>(fieldOffset) + 4);
    return written && ReadU32(*written, fieldOffset) == value;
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
