// The raw .bgl file an assembly leaves for a model: a 4-byte little-endian
// code length, the code, and an end word the length does not count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"

namespace quorvel {

enum class BglReadError { None, CannotOpen, BadLength, TooLarge };

struct BglCode {
    std::vector<std::uint8_t> code;
    BglReadError error = BglReadError::None;
    std::string reason;  // CannotOpen: the system's words
};

// The code bytes of a .bgl file in memory. A negative length, or one that
// runs past the end of the file, gives BadLength and no code.
BglCode CodeFromBglBytes(Bytes file);

// Reads only the length field and the code it counts; code longer than any
// model can hold is refused unread (TooLarge).
BglCode ReadBglCode(const std::string& path);

// The message for a read error (empty for None).
std::string BglErrorText(BglReadError error);

}  // namespace quorvel
