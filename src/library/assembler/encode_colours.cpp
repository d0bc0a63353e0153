// Colour pairs, RGB colours and brightness.
#include <cmath>

#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/operand_forms.hpp"

namespace quorvel::library {

namespace {

// Two values that make one word: low + 256 * high, at most 0xFFFF.
bool PutWordOfTwo(AssemblyState& state, std::int32_t low, std::int32_t high, std::string_view highToken) {
    // The sum is taken in 64 bits so that a large high value cannot overflow. For example, low
    // 0x34 and high 0x12 give 0x1234, while high 256 gives at least 65536 and is rejected. The
    // error names the high token even when the low value is the negative one.
    std::int64_t word = static_cast<std::int64_t>(low) + 256LL * high;
    if (low < 0 || high < 0 || word > 0xFFFF) {
        RejectOutOfRange(state, highToken);
        return false;
    }
    PutU16(state, static_cast<std::uint16_t>(word));
    return true;
}

}  // namespace

// Writes the code word and then a single word built from both values, the first as the low part
// and the second as the high part.
int EncodeColourPair(AssemblyState& state, const StatementRule& rule) {
    PutU16(state, rule.code);
    auto a = TakePrefixedHex(state, 0xFFFF);
    if (!a) return 0;
    // The second value is read rather than taken, so its token stays at hand to be named in a
    // range error.
    auto b = ReadPrefixedHex(state);
    if (!b.ok()) return RejectConversion(state, b);
    if (!PutWordOfTwo(state, *a, b.value, b.token)) return 0;
    return Accepted(state, FixedLength(rule));
}

// Four values make two words: c0 + 256*c1, then c2 + 256*c3. Note that c1 comes first in the
// source but is the high part; c1 0x12 and c0 0x34 give 0x1234.
int EncodeRgbColour(AssemblyState& state, const StatementRule& rule) {
    PutU16(state, rule.code);
    auto c1 = TakePrefixedHex(state, 0xFFFF);
    if (!c1) return 0;
    auto c0 = ReadInteger(state);
    if (!c0.ok()) return RejectConversion(state, c0);
    if (!PutWordOfTwo(state, c0.value, *c1, c0.token)) return 0;
    auto c2 = TakeInteger(state);
    if (!c2) return 0;
    auto c3 = ReadInteger(state);
    if (!c3.ok()) return RejectConversion(state, c3);
    if (!PutWordOfTwo(state, *c2, c3.value, c3.token)) return 0;
    return Accepted(state, FixedLength(rule));
}

// The raw value (32767 for full brightness) as an integer, or the
// percentage the listing writer prints ("100.00") as a real.
int EncodeBrightness(AssemblyState& state, const StatementRule& rule) {
    PutU16(state, rule.code);
    std::string_view token = NextToken(state);
    // The integer form is tried first, so "100" is the raw value 100 and not a percentage; only a
    // token that is not an integer is read as a real.
    auto raw = ParseInteger(token);
    std::int32_t value = 0;
    if (raw.ok()) {
        value = raw.value;
    } else {
        auto percent = ParseReal(token);
        // When neither form parses, the integer attempt's status is the one reported.
        if (!percent.ok()) return RejectConversion(state, raw);
        auto scaled = BrightnessFromPercent(percent.value);
        // A percentage that BrightnessFromPercent cannot turn into a value is reported as out of
        // range against the same token.
        if (!scaled) return RejectConversion(state, TokenStatus::OutOfRange, token, token);
        value = *scaled;
    }
    // The raw integer is written narrowed to 16 bits.
    PutU16(state, static_cast<std::uint16_t>(value));
    return Accepted(state, FixedLength(rule));
}

}  // namespace quorvel::library
