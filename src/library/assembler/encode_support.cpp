/*
 * Provides the shared output and operand helpers used by the encoders. PutZeros and PutText append
 * to state.output. Each Take reader wraps a tokenizer reader through Checked, so that a failure is
 * reported once and yields an empty optional. An encoder calls these readers, stops on an empty
 * result, and ends with Accepted (which advances locationCounter and returns 1) or Fail (which
 * sets errorCode and returns 0).
 */
#include "library/assembler/encode_support.hpp"

#include <algorithm>
#include <cstring>

#include "library/assembler/label_table.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

void PutZeros(AssemblyState& state, std::size_t count) { state.output.insert(state.output.end(), count, 0); }

void PutText(AssemblyState& state, std::string_view text) {
    state.output.insert(state.output.end(), text.begin(), text.end());
}

int Fail(AssemblyState& state, int code) {
    state.errorCode = code;
    return 0;
}

namespace {

template <typename T>
std::optional<T> Checked(AssemblyState& state, const Converted<T>& c) {
    // Returns the value on success; otherwise it logs the failed conversion and returns empty.
    if (c.ok()) return c.value;
    RejectConversion(state, c);
    return std::nullopt;
}

}  // namespace

void RejectOutOfRange(AssemblyState& state, std::string_view token) {
    RejectConversion(state, TokenStatus::OutOfRange, token, token);
}

std::optional<std::int32_t> TakeInteger(AssemblyState& state) { return Checked(state, ReadInteger(state)); }

std::optional<std::int32_t> TakeIntegerIn(AssemblyState& state, std::int64_t low, std::int64_t high) {
    auto c = ReadInteger(state);
    // Checked is used here only to report the failed conversion; it always returns empty on this
    // path.
    if (!c.ok()) return Checked(state, c);
    // Both bounds are inclusive; with low 0 and high 0xFFFF, 65535 is taken and 65536 is reported
    // as out of range.
    if (c.value < low || c.value > high) {
        RejectOutOfRange(state, c.token);
        return std::nullopt;
    }
    return c.value;
}

std::optional<std::int32_t> TakeHexadecimal(AssemblyState& state) { return Checked(state, ReadHexadecimal(state)); }

std::optional<std::int32_t> TakePrefixedHex(AssemblyState& state, std::int64_t high) {
    auto c = ReadPrefixedHex(state);
    if (!c.ok()) return Checked(state, c);
    // The lower bound is always 0.
    if (c.value < 0 || c.value > high) {
        RejectOutOfRange(state, c.token);
        return std::nullopt;
    }
    return c.value;
}

std::optional<double> TakeReal(AssemblyState& state) { return Checked(state, ReadReal(state)); }

Converted<double> ParseListReal(const AssemblyState& state, std::string_view token) {
    if (!state.decimalComma) return ParseReal(token);
    // Written with the system's separator: a "," reads as the point.
    std::string text(token);
    // For example, "1,25" parses as 1.25.
    std::replace(text.begin(), text.end(), ',', '.');
    auto c = ParseReal(text);
    // The written token is put back, so that error reports show the token as the source has it.
    c.token = token;
    c.text = token;
    return c;
}

std::optional<double> TakeListReal(AssemblyState& state) { return Checked(state, ParseListReal(state, NextToken(state))); }

std::optional<std::int32_t> TakeAngle(AssemblyState& state) { return Checked(state, ReadAngle(state)); }

std::optional<std::int32_t> TakeScaledFraction(AssemblyState& state) {
    return Checked(state, ReadScaledFraction(state));
}

std::optional<std::uint16_t> TakeVariable(AssemblyState& state) {
    auto v = ReadVariable(state);
    switch (v.result.status) {
        case VariableReadStatus::Ok: return v.result.value;
        case VariableReadStatus::UnknownName:
            // Skips to ")" only when the token read is not already ")", so the skip does not run
            // past the statement's end. No conversion line is logged.
            if (v.token != ")") SkipToClosingParenthesis(state);
            state.errorCode = kErrUnknownNamedVariable;
            return std::nullopt;
        case VariableReadStatus::BadHexNumber:
            RejectConversion(state, TokenStatus::InvalidInteger, v.token, v.token);
            return std::nullopt;
    }
    // Reached only for a status outside the three cases handled.
    return std::nullopt;
}

bool TakeLabel(AssemblyState& state, std::int32_t base, int width) {
    int rc = ResolveLabel(state, base, width);
    if (rc == 0) return true;
    state.errorCode = rc;
    return false;
}

int Accepted(AssemblyState& state, std::uint32_t length) {
    // Always returns 1; the length is cast to a signed 32-bit value and added to the counter.
    state.locationCounter += static_cast<std::int32_t>(length);
    return 1;
}

}  // namespace quorvel::library
