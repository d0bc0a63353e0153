// The largest file taken for a model. The largest layout leaves about 1 MB
// of room for code, and the largest models the simulators' tools write are
// a few MB; a file many times that size is no model of any layout, and
// opening, checking or updating it would only cost memory and time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::uint64_t kMaxModelFileSize = 64ull << 20;

inline constexpr std::string_view kModelFileTooLarge = "File too large to be a .mdl File of any format";

// The reason given with that message: the file's size and the limit.
inline std::string ModelFileTooLargeReason(std::uint64_t size) {
    return std::to_string(size) + " bytes; no model is larger than " + std::to_string(kMaxModelFileSize >> 20) +
           " MB";
}

}  // namespace quorvel
