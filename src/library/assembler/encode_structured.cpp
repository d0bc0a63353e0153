// Scenery header, latitude range, area and reference points.
#include <cmath>

#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

constexpr std::uint16_t kHeaderLength = 0x00A0;
// Equals the byte count EncodeHeader writes: 2 for the first integer, 16 for the two latitudes and
// two longitudes, then 40 zeros, 2 for this field, 68 zeros and the 32-byte banner, so 160 or
// 0xA0.
constexpr std::string_view kHeaderBanner = "KOVA FS Assembler Vers. 1.00   \n";
// Keeps the banner at 32 bytes, so that the header still totals kHeaderLength.
static_assert(kHeaderBanner.size() == 32);
constexpr std::uint8_t kLatRangeCode = 0x15;
constexpr std::uint32_t kLatRangeValue = 10;

template <typename T>
std::optional<T> Take(AssemblyState& state, Converted<T> (*reader)(AssemblyState&)) {
    auto c = reader(state);
    if (c.ok()) return c.value;
    RejectConversion(state, c);
    return std::nullopt;
}

// Low `bytes` bytes of a value, little-endian.
void PutLow(AssemblyState& state, std::int64_t value, int bytes) {
    // Negative values keep their two's-complement bytes; for example -1 with 6 bytes writes six
    // 0xFF.
    auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < bytes; ++i) PutU8(state, static_cast<std::uint8_t>(v >> (8 * i)));
}

// Width of the area length field by area code; 0 for any other code.
int AreaLengthWidth(std::int32_t code) {
    // Codes 4 to C come in three groups; for example 0x5, 0x8 and 0xB each take a 2-byte length.
    switch (code) {
        case 0x4: case 0x7: case 0xA: return 1;
        case 0x5: case 0x8: case 0xB: return 2;
        case 0x6: case 0x9: case 0xC: return 4;
        default: return 0;
    }
}

}  // namespace

int EncodeHeader(AssemblyState& state, const StatementRule&) {
    auto first = TakeInteger(state);
    if (!first) return 0;
    // The cast keeps only the low 16 bits of the integer.
    PutU16(state, static_cast<std::uint16_t>(*first));
    for (int i = 0; i < 2; ++i) {
        auto lat = Take(state, ReadLatitude32);
        if (!lat) return 0;
        PutU32(state, static_cast<std::uint32_t>(*lat));
    }
    for (int i = 0; i < 2; ++i) {
        auto lon = Take(state, ReadLongitude32);
        if (!lon) return 0;
        PutU32(state, static_cast<std::uint32_t>(*lon));
    }
    PutZeros(state, 40);
    PutU16(state, kHeaderLength);
    PutZeros(state, 68);
    PutText(state, kHeaderBanner);
    // Although 160 bytes go to the output, the location counter does not move.
    return Accepted(state, 0);  // the header stands before the code
}

int EncodeLatRange(AssemblyState& state, const StatementRule&) {
    // Writes 1+2+2+4+1 = 10 bytes, but the statement is accepted with length 0.
    PutU8(state, kLatRangeCode);
    for (int i = 0; i < 2; ++i) {
        auto lat = Take(state, ReadLatitude16);
        if (!lat) return 0;
        PutU16(state, static_cast<std::uint16_t>(*lat));
    }
    PutU32(state, kLatRangeValue);
    PutU8(state, 0);
    return Accepted(state, 0);
}

int EncodeArea(AssemblyState& state, const StatementRule&) {
    auto codeToken = ReadHexadecimal(state);
    if (!codeToken.ok()) return RejectConversion(state, codeToken);
    // The first pass sizes the statement by the code's first character, so
    // a code of more than one character would shift every label after it.
    if (codeToken.token.size() != 1) {
        SkipToClosingParenthesis(state);
        return Fail(state, kErrAreaInstruction);
    }
    // The code is one hexadecimal digit, so its value (0 to 15) fits the byte.
    PutU8(state, static_cast<std::uint8_t>(codeToken.value));
    auto lat = Take(state, ReadLatitude32);
    if (!lat) return 0;
    PutU32(state, static_cast<std::uint32_t>(*lat));
    auto lon = Take(state, ReadLongitude32);
    if (!lon) return 0;
    PutU32(state, static_cast<std::uint32_t>(*lon));
    auto fourth = TakeInteger(state);
    if (!fourth) return 0;
    PutU8(state, static_cast<std::uint8_t>(*fourth));
    // The area length is appended only after the ")" is confirmed.
    if (NextToken(state) != ")") return Fail(state, kErrAreaInstruction);
    int width = AreaLengthWidth(codeToken.value);
    // Codes outside the table write their 10 bytes but add nothing to the location counter.
    if (width == 0) return Accepted(state, 0);
    // For example, areaLength 300 with width 2 appends 0x2C 0x01, and the statement counts 12
    // bytes.
    PutLow(state, state.areaLength, width);
    return Accepted(state, static_cast<std::uint32_t>(10 + width));
}

int EncodeRefPt(AssemblyState& state, const StatementRule& rule) {
    // Taken before any field is written, so each label displacement is measured from the
    // statement's own start.
    const std::int32_t base = state.locationCounter;
    std::string_view mode = NextToken(state);
    if (mode == "nsi") {
        PutU16(state, op::RefPoint);  // the "nsi" form: a RefPoint without position
        // Uses op::RefPoint rather than rule.code, and the length comes from that instruction's
        // table entry.
        if (!TakeLabel(state, base, 16)) return 0;
        for (int i = 0; i < 2; ++i) {
            auto v = TakeInteger(state);
            if (!v) return 0;
            PutU16(state, static_cast<std::uint16_t>(*v));
        }
        PutU16(state, 0);
        auto var = TakeVariable(state);
        if (!var) return 0;
        PutU16(state, *var);
        return Accepted(state, FindInstruction(op::RefPoint)->baseLength);
    }
    if (mode != "abs" && mode != "agl") return Fail(state, kErrUnknownCommand);
    PutU16(state, rule.code);
    if (!TakeLabel(state, base, 16)) return 0;
    for (int i = 0; i < 2; ++i) {
        auto v = TakeInteger(state);
        if (!v) return 0;
        PutU16(state, static_cast<std::uint16_t>(*v));
    }
    PutU16(state, 0);
    auto scale = ReadReal(state);
    if (!scale.ok()) return RejectConversion(state, scale);
    // Scales to 16.16 fixed point, truncating toward zero: 1.5 gives 98304 and -0.75 gives -49152.
    long double scaled = std::trunc(static_cast<long double>(scale.value) * 65536.0L);
    // A NaN fails both comparisons and is rejected too; the comma returns 0 after the report.
    if (!(scaled >= -2147483648.0L && scaled <= 2147483647.0L)) return RejectOutOfRange(state, scale.token), 0;
    PutU32(state, static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled)));
    auto lat = Take(state, ReadLatitude48);
    if (!lat) return 0;
    // The 48-bit latitude goes low part first: the 16-bit fraction, then the 32-bit whole.
    PutU16(state, lat->fraction);
    PutU32(state, static_cast<std::uint32_t>(lat->whole));
    PutU16(state, 0);
    auto lon = Take(state, ReadLongitude32);
    if (!lon) return 0;
    PutU32(state, static_cast<std::uint32_t>(*lon));
    if (mode == "abs") {
        auto alt = ReadReal(state);
        if (!alt.ok()) return RejectConversion(state, alt);
        // Rounds to nearest under the current rounding mode; for example 100.5 gives 6586368.
        long double fixed = std::nearbyint(static_cast<long double>(alt.value) * 65536.0L);
        if (!(std::fabs(fixed) < 140737488355328.0L))  // 2^47: the 48-bit field
            return RejectOutOfRange(state, alt.token), 0;
        PutLow(state, static_cast<std::int64_t>(fixed), 6);
    } else {
        // The "agl" form zero-fills the 6-byte altitude, so both forms keep the same FixedLength.
        PutZeros(state, 6);
    }
    return Accepted(state, FixedLength(rule));
}

}  // namespace quorvel::library
