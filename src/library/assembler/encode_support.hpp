// What every encoder of the second pass shares: appending little-endian
// fields to the output, and operand readers that report a failed operand
// the one way (a conversion-error line, the statement skipped to ")",
// errorCode set) so that an encoder only has to stop.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "library/assembler/assembly_state.hpp"
#include "library/assembler/statement_table.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

// Inline: every field of every instruction goes through these.
inline void PutU8(AssemblyState& state, std::uint8_t v) { state.output.push_back(v); }
inline void PutU16(AssemblyState& state, std::uint16_t v) {
    state.output.push_back(static_cast<std::uint8_t>(v));
    state.output.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(AssemblyState& state, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) state.output.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutF32(AssemblyState& state, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(state, bits);
}
void PutZeros(AssemblyState& state, std::size_t count);
void PutText(AssemblyState& state, std::string_view text);

// Rejects the statement with a code of the passes (no conversion line).
// Returns 0.
int Fail(AssemblyState& state, int code);

// Operand readers. An empty result means the statement has been rejected.
std::optional<std::int32_t> TakeInteger(AssemblyState& state);  // 32-bit integer
// An integer within [low, high]; outside it is a range error.
std::optional<std::int32_t> TakeIntegerIn(AssemblyState& state, std::int64_t low, std::int64_t high);
std::optional<std::int32_t> TakeHexadecimal(AssemblyState& state);
std::optional<std::int32_t> TakePrefixedHex(AssemblyState& state, std::int64_t high);
std::optional<double> TakeReal(AssemblyState& state);
// A real of the vertex, material and texture lists: written with the
// system's decimal separator.
Converted<double> ParseListReal(const AssemblyState& state, std::string_view token);
std::optional<double> TakeListReal(AssemblyState& state);
std::optional<std::int32_t> TakeAngle(AssemblyState& state);
std::optional<std::int32_t> TakeScaledFraction(AssemblyState& state);
std::optional<std::uint16_t> TakeVariable(AssemblyState& state);
// Resolves a label operand measured from `base` and writes it.
bool TakeLabel(AssemblyState& state, std::int32_t base, int width);

// Reports `token` as out of range (a conversion error) and rejects.
void RejectOutOfRange(AssemblyState& state, std::string_view token);

// Result of an encoder: the statement accepted with `length` bytes.
int Accepted(AssemblyState& state, std::uint32_t length);

}  // namespace quorvel::library
