// Raw data, inline data tables and library object calls.
#include <vector>

#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

// First word of a translation animation table, written where other statements put their code.
constexpr std::uint16_t kTranslationTableWord = 0x0001;
// First word of a rotation animation table.
constexpr std::uint16_t kRotationTableWord = 0x0003;
// Number of reals in an animation table's header, read before its row count.
constexpr int kAnimationHeaderReals = 17;

// Ends at ")" or, when the source runs out, at the empty token, so an unclosed last statement
// still ends its list.
bool AtStatementEnd(AssemblyState& state, std::string_view token) {
    return token == ")" || (token.empty() && InputExhausted(state));
}

bool PutReals(AssemblyState& state, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        auto v = TakeReal(state);
        if (!v) return false;
        PutF32(state, static_cast<float>(*v));
    }
    return true;
}

bool PutInts16(AssemblyState& state, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        auto v = TakeInteger(state);
        if (!v) return false;
        PutU16(state, static_cast<std::uint16_t>(*v));
    }
    return true;
}

// A row count of a data table: an integer from 0 to 0xFFFF.
std::optional<std::uint32_t> TakeRowCount(AssemblyState& state) {
    auto c = TakeIntegerIn(state, 0, 0xFFFF);
    if (!c) return std::nullopt;
    return static_cast<std::uint32_t>(*c);
}

}  // namespace

// Writes no code word. Values go out one by one until the end, and the length is counted from the
// bytes written: a byte counts 1, a word 2 and a real 4. For example, "1 2 3" as raw bytes gives
// length 3, and an empty list gives length 0.
int EncodeRawData(AssemblyState& state, const StatementRule& rule) {
    std::uint32_t length = 0;
    for (;;) {
        std::string_view token = NextToken(state);
        if (AtStatementEnd(state, token)) break;
        switch (rule.kind) {
            case StatementKind::RawBytes: {
                auto v = ParseInteger(token);
                if (!v.ok()) return RejectConversion(state, v);
                // The cast keeps the low eight bits of the parsed integer.
                PutU8(state, static_cast<std::uint8_t>(v.value));
                length += 1;
                break;
            }
            case StatementKind::RawWords:
            case StatementKind::RawHexWords: {
                if (rule.kind == StatementKind::RawWords) {
                    auto v = ParseInteger(token);
                    if (!v.ok()) return RejectConversion(state, v);
                    PutU16(state, static_cast<std::uint16_t>(v.value));
                    length += 2;
                    break;
                }
                // The hexadecimal kind parses its tokens with ParseHexadecimal instead of
                // ParseInteger.
                auto c = ParseHexadecimal(token);
                if (!c.ok()) return RejectConversion(state, c);
                PutU16(state, static_cast<std::uint16_t>(c.value));
                length += 2;
                break;
            }
            // Every other kind is read as reals and written as 4-byte floats.
            default: {
                auto v = ParseReal(token);
                if (!v.ok()) return RejectConversion(state, v);
                PutF32(state, static_cast<float>(v.value));
                length += 4;
                break;
            }
        }
    }
    return Accepted(state, length);
}

int EncodeDataTable(AssemblyState& state, const StatementRule& rule) {
    if (rule.kind == StatementKind::InterpolateData) {
        // Seven words (the table's first word, five values, the row count),
        // then two words a row.
        if (!PutInts16(state, 6)) return 0;
        auto rows = TakeRowCount(state);
        if (!rows) return 0;
        PutU16(state, static_cast<std::uint16_t>(*rows));
        // A row is two integers; for example, 3 rows read 6 more integers after the row count.
        if (!PutInts16(state, 2 * *rows)) return 0;
        return Accepted(state, DataTableRowsLength(DataTableKind::Interpolation, *rows));
    }
    // Any kind other than interpolation and translation data is written as a rotation table.
    const bool translation = rule.kind == StatementKind::AnimTransData;
    PutU16(state, translation ? kTranslationTableWord : kRotationTableWord);
    if (!PutReals(state, kAnimationHeaderReals)) return 0;
    auto rows = TakeRowCount(state);
    if (!rows) return 0;
    PutU16(state, static_cast<std::uint16_t>(*rows));
    // Translation rows hold four reals and rotation rows five, so 2 translation rows read 8 reals.
    // The length comes from DataTableRowsLength rather than from the bytes counted.
    if (!PutReals(state, (translation ? 4u : 5u) * *rows)) return 0;
    return Accepted(state, DataTableRowsLength(translation ? DataTableKind::Translation : DataTableKind::Rotation,
                                               *rows));
}

// calllibobj( value id1 id2 id3 id4 ): each id a "0x" number or a quoted
// text of four characters, the first character in the high byte.
int EncodeLibraryObject(AssemblyState& state, const StatementRule& rule) {
    // Layout: code, the value as 16 bits, then four 32-bit ids. The length is the rule's fixed
    // length.
    PutU16(state, rule.code);
    auto value = TakeInteger(state);
    if (!value) return 0;
    PutU16(state, static_cast<std::uint16_t>(*value));
    for (int i = 0; i < 4; ++i) {
        std::string_view token = NextToken(state);
        // A token counts as a number only when it has "0x" or "0X" and at least one more
        // character; it is parsed by ParseInteger and written as 32 bits.
        if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
            auto c = ParseInteger(token);
            if (!c.ok()) return RejectConversion(state, c);
            PutU32(state, static_cast<std::uint32_t>(c.value));
        } else if (!token.empty() && token.front() == '"' && StripQuotes(token).size() == 4) {
            std::string_view text = StripQuotes(token);
            // The four characters go out last first, so "ABCD" writes the bytes D C B A and a
            // little-endian reader sees 'A' in the high byte.
            for (int k = 3; k >= 0; --k) PutU8(state, static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]));
        } else {
            if (token != ")") SkipToClosingParenthesis(state);
            // A quoted text of any length other than four, or any other token, fails the
            // statement; the rest of the statement is skipped unless the token was ")".
            return Fail(state, kErrLibraryObjectId);
        }
    }
    return Accepted(state, FixedLength(rule));
}

}  // namespace quorvel::library
