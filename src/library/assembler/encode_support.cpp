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
    if (c.ok()) return c.value;
    RejectConversion(state, c);
    return std::nullopt;
}

}  // namespace

void RejectOutOfRange(AssemblyState& state, const std::string& token) {
    RejectConversion(state, TokenStatus::OutOfRange, token, token);
}

// Each reader converts the token directly and builds the conversion record
// (token texts for the error line) only when the value is not taken.

std::optional<std::int32_t> TakeInteger(AssemblyState& state) {
    std::string_view token = NextTokenView(state);
    if (auto v = IntegerValue(token)) return v;
    return Checked(state, ParseInteger(token));
}

std::optional<std::int32_t> TakeIntegerInGeneral(AssemblyState& state, std::string_view token, std::int64_t low,
                                                 std::int64_t high) {
    auto c = ParseInteger(token);
    if (!c.ok()) return Checked(state, c);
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
    if (c.value < 0 || c.value > high) {
        RejectOutOfRange(state, c.token);
        return std::nullopt;
    }
    return c.value;
}

std::optional<double> TakeReal(AssemblyState& state) {
    std::string_view token = NextTokenView(state);
    if (auto v = RealValue(token)) return v;
    return Checked(state, ParseReal(token));
}

std::optional<double> TakeListReal(AssemblyState& state) {
    std::string_view view = NextTokenView(state);
    if (!state.decimalComma) {
        if (auto v = RealValue(view)) return v;
    }
    std::string token(view);
    std::string text = token;
    if (state.decimalComma) std::replace(text.begin(), text.end(), ',', '.');
    auto c = ParseReal(text);
    c.token = token;
    c.text = token;
    return Checked(state, c);
}

std::optional<std::int32_t> TakeAngle(AssemblyState& state) {
    std::string_view token = NextTokenView(state);
    if (auto v = AngleValue(token)) return v;
    return Checked(state, ParseAngle(token));
}

std::optional<std::int32_t> TakeScaledFraction(AssemblyState& state) {
    std::string_view token = NextTokenView(state);
    if (auto v = ScaledFractionValue(token)) return v;
    return Checked(state, ParseScaledFraction(token));
}

std::optional<std::uint16_t> TakeVariable(AssemblyState& state) {
    auto v = ReadVariable(state);
    switch (v.result.status) {
        case VariableReadStatus::Ok: return v.result.value;
        case VariableReadStatus::UnknownName:
            if (v.token != ")") SkipToClosingParenthesis(state);
            state.errorCode = kErrUnknownNamedVariable;
            return std::nullopt;
        case VariableReadStatus::BadHexNumber:
            RejectConversion(state, TokenStatus::InvalidInteger, v.token, v.token);
            return std::nullopt;
    }
    return std::nullopt;
}

bool TakeLabel(AssemblyState& state, std::int32_t base, int width) {
    int rc = ResolveLabel(state, base, width);
    if (rc == 0) return true;
    state.errorCode = rc;
    return false;
}

int Accepted(AssemblyState& state, std::uint32_t length) {
    state.locationCounter += static_cast<std::int32_t>(length);
    return 1;
}

}  // namespace quorvel::library
