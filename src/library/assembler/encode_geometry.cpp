// Point lists and polygons: collected first, then written with their count.
#include <array>
#include <vector>

#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/dialect_limits.hpp"

namespace quorvel::library {

namespace {

std::optional<std::int16_t> TakeSigned16(AssemblyState& state) {
    auto v = TakeIntegerIn(state, -32768, 32767);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

// Reads `count` signed 16-bit values into `out`; the first is `first`
// (already taken as a token).
bool TakeSigned16s(AssemblyState& state, std::string_view first, std::size_t count, std::vector<std::int16_t>& out) {
    auto value = ParseInteger(first);
    if (!value.ok()) return RejectConversion(state, value), false;
    if (value.value < -32768 || value.value > 32767) return RejectOutOfRange(state, first), false;
    out.push_back(static_cast<std::int16_t>(value.value));
    for (std::size_t i = 1; i < count; ++i) {
        auto v = TakeSigned16(state);
        if (!v) return false;
        out.push_back(*v);
    }
    return true;
}

// Points and VecPoints: a first point number, then entries of `perEntry`
// values until ")", while the point numbers stay below `limit`.
int EncodePointList(AssemblyState& state, const StatementRule& rule, std::size_t perEntry, std::int32_t limit) {
    PutU16(state, rule.code);
    auto first = TakeInteger(state);
    if (!first) return 0;
    std::vector<std::int16_t> values;
    std::uint32_t n = 0;
    bool complete = false;
    std::string_view token;
    for (;;) {
        token = NextToken(state);
        if (token == ")" || (token.empty() && InputExhausted(state))) {
            complete = true;
            break;
        }
        if (*first + static_cast<std::int32_t>(n) >= limit) break;
        if (!TakeSigned16s(state, token, perEntry, values)) return 0;
        ++n;
    }
    PutU16(state, static_cast<std::uint16_t>(*first));
    PutU16(state, static_cast<std::uint16_t>(n));
    for (auto v : values) PutU16(state, static_cast<std::uint16_t>(v));
    // Points numbered from the limit on do not fit: the statement fails
    // rather than dropping the rest of its line unnoticed.
    if (!complete) return RejectOutOfRange(state, token), 0;
    return Accepted(state, CountedLength(rule.code, n));
}

}  // namespace

int EncodePoints(AssemblyState& state, const StatementRule& rule) {
    return EncodePointList(state, rule, 3, kPointsNumberLimit);
}

int EncodeVecPoints(AssemblyState& state, const StatementRule& rule) {
    return EncodePointList(state, rule, 6, kVecPointsNumberLimit);
}

namespace {

int WritePolygon(AssemblyState& state, const StatementRule& rule) {
    const bool textured = rule.form == OperandForm::TexPoly || rule.form == OperandForm::TexVecPoly;
    const bool sixValues = rule.form == OperandForm::VecPoly || rule.form == OperandForm::TexVecPoly;
    // The vertex limit belongs to the four polygon statements of the dialect.
    const bool limited = rule.form == OperandForm::Poly || rule.form == OperandForm::TexPoly;

    std::string_view attribute = NextToken(state);
    if (attribute == "a") {
        SkipToClosingParenthesis(state);
        return Fail(state, kErrAutomaticVectors);
    }
    if (attribute != "m") {
        if (attribute != ")") SkipToClosingParenthesis(state);
        return Fail(state, kErrAttributeAM);
    }

    PutU16(state, rule.code);
    const std::size_t countAt = state.output.size();
    PutU16(state, 0);
    for (int i = 0; i < (sixValues ? 6 : 3); ++i) {
        auto v = TakeSigned16(state);
        if (!v) return 0;
        PutU16(state, static_cast<std::uint16_t>(*v));
    }
    if (!sixValues) {
        auto d = TakeScaledFraction(state);
        if (!d) return 0;
        PutU32(state, static_cast<std::uint32_t>(*d));
    }

    std::uint32_t n = 0;
    for (;;) {
        std::string_view token = NextToken(state);
        if (token == ")" || (token.empty() && InputExhausted(state))) break;
        auto point = ParseInteger(token);
        if (!point.ok()) return RejectConversion(state, point);
        if (!textured && !sixValues && (point.value < -32768 || point.value > 32767))
            return RejectOutOfRange(state, token), 0;
        PutU16(state, static_cast<std::uint16_t>(point.value));
        if (textured) {
            for (int i = 0; i < 2; ++i) {
                auto uv = TakeSigned16(state);
                if (!uv) return 0;
                PutU16(state, static_cast<std::uint16_t>(*uv));
            }
        }
        ++n;
    }
    if (limited && n > kMaxPolygonVertices) return Fail(state, kErrInvalidDataTable);
    state.output[countAt] = static_cast<std::uint8_t>(n);
    state.output[countAt + 1] = static_cast<std::uint8_t>(n >> 8);
    return Accepted(state, CountedLength(rule.code, n));
}

}  // namespace

// poly( and shadedpoly(: m, normal, distance, point numbers.
// texpoly( and shadedtexpoly(: m, normal, distance, vertices (point, u, v).
// vecpoly( and texvecpoly(: m, six values, then points or vertices.
// Written as it is read, the count filled in at the end; a rejected polygon
// leaves nothing in the output.
int EncodePolygon(AssemblyState& state, const StatementRule& rule) {
    const std::size_t start = state.output.size();
    int accepted = WritePolygon(state, rule);
    if (!accepted) state.output.resize(start);
    return accepted;
}

}  // namespace quorvel::library
