// What every encoder of the second pass shares: appending little-endian
// fields to the output, and operand readers that report a failed operand
// the one way (a conversion-error line, the statement skipped to ")",
// errorCode set) so that an encoder only has to stop.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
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
// TakeIntegerIn's path for a token that is not a short decimal within the range.
std::optional<std::int32_t> TakeIntegerInGeneral(AssemblyState& state, std::string_view token, std::int64_t low,
                                                 std::int64_t high);
// An integer within [low, high]; outside it is a range error. Inline: the
// most frequent operand read, and an optional returned from a call costs
// more than the conversion.
inline std::optional<std::int32_t> TakeIntegerIn(AssemblyState& state, std::int64_t low, std::int64_t high) {
    std::string_view token = NextTokenView(state);
    std::int32_t value = 0;
    if (ShortDecimalValue(token, value) && value >= low && value <= high) return value;
    return TakeIntegerInGeneral(state, token, low, high);
}

std::optional<std::int32_t> TakeHexadecimal(AssemblyState& state);
std::optional<std::int32_t> TakePrefixedHex(AssemblyState& state, std::int64_t high);
std::optional<double> TakeReal(AssemblyState& state);
// A real of the vertex, material and texture lists: written with the
// system's decimal separator.
std::optional<double> TakeListReal(AssemblyState& state);
std::optional<std::int32_t> TakeAngle(AssemblyState& state);
std::optional<std::int32_t> TakeScaledFraction(AssemblyState& state);
std::optional<std::uint16_t> TakeVariable(AssemblyState& state);
// Resolves a label operand measured from `base` and writes it.
bool TakeLabel(AssemblyState& state, std::int32_t base, int width);

// Reports `token` as out of range (a conversion error) and rejects.
void RejectOutOfRange(AssemblyState& state, const std::string& token);

// Result of an encoder: the statement accepted with `length` bytes.
int Accepted(AssemblyState& state, std::uint32_t length);

}  // namespace quorvel::library
