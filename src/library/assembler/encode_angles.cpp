// The statements with an angle form: Light, VectorJump and Transform_Mat.
#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/operand_forms.hpp"

namespace quorvel::library {

namespace {

// Reads `count` reals one at a time and writes each one as a 4-byte float narrowed from double. It
// stops at the first value that fails and returns false, and the floats already written stay in
// the output.
bool PutReals(AssemblyState& state, int count) {
    for (int i = 0; i < count; ++i) {
        auto v = TakeReal(state);
        if (!v) return false;
        PutF32(state, static_cast<float>(*v));
    }
    return true;
}

}  // namespace

// The attribute is checked before the code word is written, so a statement with a wrong attribute
// adds no bytes. After the code come: type (16 bits), three reals, number (32 bits), two reals,
// four colour bytes, and then three reals for "m" or a direction made from two angles for "p".
int EncodeLight(AssemblyState& state, const StatementRule& rule) {
    std::string_view attribute = NextToken(state);
    if (attribute != "p" && attribute != "m") {
        // A ")" that was read as the attribute already ends the statement; skipping again would
        // swallow the next statement.
        if (attribute != ")") SkipToClosingParenthesis(state);
        return Fail(state, kErrAttributePM);
    }
    PutU16(state, rule.code);
    auto type = TakeInteger(state);
    if (!type) return 0;
    PutU16(state, static_cast<std::uint16_t>(*type));
    if (!PutReals(state, 3)) return 0;
    auto number = TakeInteger(state);
    if (!number) return 0;
    PutU32(state, static_cast<std::uint32_t>(*number));
    if (!PutReals(state, 2)) return 0;
    // The four colour values are each checked to be 0..255 and go out in reverse order: the source
    // "1 2 3 4" writes the bytes 4 3 2 1.
    std::array<std::uint8_t, 4> colour{};
    for (auto& c : colour) {
        auto v = TakeIntegerIn(state, 0, 255);
        if (!v) return 0;
        c = static_cast<std::uint8_t>(*v);
    }
    for (auto it = colour.rbegin(); it != colour.rend(); ++it) PutU8(state, *it);
    if (attribute == "m") {
        if (!PutReals(state, 3)) return 0;
    } else {
        auto a = TakeReal(state);
        if (!a) return 0;
        auto b = TakeReal(state);
        if (!b) return 0;
        // For "p", the two angles are turned into floats by LightDirectionFromAngles, and those
        // floats are written in the order it returns them.
        for (float f : LightDirectionFromAngles(*a, *b)) PutF32(state, f);
    }
    // The accepted length is the rule's fixed length, not a count of the bytes written.
    return Accepted(state, FixedLength(rule));
}

int EncodeVectorJump(AssemblyState& state, const StatementRule& rule) {
    // The base is taken before the code word, so the label offset is measured from the start of
    // this statement.
    const std::int32_t base = state.locationCounter;
    PutU16(state, rule.code);
    if (!TakeLabel(state, base, 16)) return 0;
    // Unlike Light and Transform_Mat, the attribute follows the label, so a bad attribute fails
    // after the code and label are already in the output.
    std::string_view attribute = NextToken(state);
    if (attribute == "m") {
        for (int i = 0; i < 3; ++i) {
            auto v = TakeInteger(state);
            if (!v) return 0;
            PutU16(state, static_cast<std::uint16_t>(*v));
        }
    } else if (attribute == "p") {
        auto a = TakeReal(state);
        if (!a) return 0;
        auto b = TakeReal(state);
        if (!b) return 0;
        // VectorJumpFromAngles turns the two angles into values that are written as 16-bit words,
        // the same width as the three integers of the "m" form.
        for (auto v : VectorJumpFromAngles(*a, *b)) PutU16(state, static_cast<std::uint16_t>(v));
    } else {
        if (attribute != ")") SkipToClosingParenthesis(state);
        return Fail(state, kErrAttributePM);
    }
    auto distance = TakeScaledFraction(state);
    if (!distance) return 0;
    PutU32(state, static_cast<std::uint32_t>(*distance));
    return Accepted(state, FixedLength(rule));
}

// Accepts "a" or "m" before writing anything. Three reals follow; then "m" reads nine reals as
// they stand, and "a" reads three angles and writes the floats MatrixFromAngles makes from them.
int EncodeTransformMat(AssemblyState& state, const StatementRule& rule) {
    std::string_view attribute = NextToken(state);
    if (attribute != "a" && attribute != "m") {
        if (attribute != ")") SkipToClosingParenthesis(state);
        return Fail(state, kErrAttributeAM);
    }
    PutU16(state, rule.code);
    if (!PutReals(state, 3)) return 0;
    if (attribute == "m") {
        if (!PutReals(state, 9)) return 0;
    } else {
        std::array<double, 3> angles{};
        for (auto& a : angles) {
            auto v = TakeReal(state);
            if (!v) return 0;
            a = *v;
        }
        for (float f : MatrixFromAngles(angles[0], angles[1], angles[2])) PutF32(state, f);
    }
    return Accepted(state, FixedLength(rule));
}

}  // namespace quorvel::library
