// The checker's two repairs. Each rewrites only the 4-byte length field of
// a model; the rest of the file is left byte for byte as it was.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel::travik {

// Reads the stored length V and writes V - shortfall. False when the file
// cannot be opened for writing, does not hold the field, or the new value
// cannot be written and read back.
bool CorrectLengthField(const std::string& path, std::int64_t fieldOffset, std::int64_t shortfall);

// Writes the given length without reading the old one (same failures).
bool SetLengthField(const std::string& path, std::int64_t fieldOffset, std::int32_t length);

}  // namespace quorvel::travik
