// The label table of one assembly: sorted names (bytes compared unsigned)
// with their offsets, filled by the first pass and read by the second.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// Byte-wise comparison as unsigned characters; a shorter name sorts before
// a longer one that begins with it. Negative, zero or positive.
int CompareLabelNames(std::string_view a, std::string_view b);

// Inserts a label at its sorted place. Returns 0, kErrDuplicateLabel when the
// name is already in the table, or kErrTooManyLabels when the table already
// holds kLabelCapacity labels (nothing is changed then). An insertion out of
// order that leaves 4094 labels or more shows "Too Many Calls/Jumps".
int AddLabel(AssemblyState& state, std::string_view name, std::int32_t offset);

// The entry of a name, or nullptr.
const Tlbl* FindLabel(const AssemblyState& state, std::string_view name);

// Takes the next token as a label reference and appends the displacement
// from `base` to state.output, 16 or 32 bits wide. Returns 0; or, writing
// nothing: kErrUnknownCommand when the token is not a label reference,
// kErrLabelNotFound, kErrOutOfRange (16-bit field), or a conversion error
// (code 1, already logged) for a ":[" displacement that is not an integer.
int ResolveLabel(AssemblyState& state, std::int32_t base, int width);

}  // namespace quorvel::library
