// The version-blocked lists: vertices, materials, textures and indices.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "library/assembler/encoders.hpp"
#include "library/assembler/encode_support.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/dialect_limits.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

// The name starts after the class, the four colour bytes, the number and the real (4 bytes each),
// which puts it at byte 16.
constexpr std::size_t kTextureNameOffset = 16;

// Ends at ")" or, once the source runs out, at the empty token.
bool AtStatementEnd(AssemblyState& state, std::string_view token) {
    return token == ")" || (token.empty() && InputExhausted(state));
}

// Entries of `perEntry` reals until ")", at most `maxEntries`.
int EncodeRealList(AssemblyState& state, const StatementRule& rule, std::size_t perEntry, std::size_t maxEntries) {
    PutU16(state, rule.code);
    // The value before the entries must be from 0 to 0x7FFFFFFF.
    auto value = TakeIntegerIn(state, 0, 0x7FFFFFFF);
    if (!value) return 0;
    std::vector<float> reals;
    std::size_t n = 0;
    for (;;) {
        std::string_view token = NextToken(state);
        if (AtStatementEnd(state, token)) break;
        // The check is made when an entry would start past the limit, so exactly `maxEntries`
        // entries pass and the next token is rejected as out of range.
        if (n == maxEntries) return RejectOutOfRange(state, token), 0;
        auto first = ParseListReal(state, token);
        if (!first.ok()) return RejectConversion(state, first);
        reals.push_back(static_cast<float>(first.value));
        for (std::size_t i = 1; i < perEntry; ++i) {
            auto v = TakeListReal(state);
            if (!v) return 0;
            reals.push_back(static_cast<float>(*v));
        }
        ++n;
    }
    // The output order is code, count and value, then every real, although the value was read
    // before the entries were counted.
    PutU16(state, static_cast<std::uint16_t>(n));
    PutU32(state, static_cast<std::uint32_t>(*value));
    for (float f : reals) PutF32(state, f);
    return Accepted(state, CountedLength(rule.code, static_cast<std::uint32_t>(n)));
}

// A texture class as the listing writes it: the class number, with "l"
// before it when bit 7 is set ("l5" is 0x85).
std::optional<std::int32_t> ParseTextureClass(AssemblyState& state, std::string_view token) {
    // Only a lower-case "l" marks bit 7. On failure the whole token, including its "l", is named
    // as an invalid integer.
    std::string_view digits = token;
    std::int32_t marker = 0;
    if (!digits.empty() && digits.front() == 'l') {
        marker = 0x80;
        digits.remove_prefix(1);
    }
    auto c = ParseInteger(digits);
    if (!c.ok()) {
        RejectConversion(state, TokenStatus::InvalidInteger, token, token);
        return std::nullopt;
    }
    return c.value | marker;
}

}  // namespace

int EncodeVertexList(AssemblyState& state, const StatementRule& rule) {
    // Eight reals per vertex entry.
    return EncodeRealList(state, rule, 8, kMaxVertexEntries);
}

int EncodeMaterialList(AssemblyState& state, const StatementRule& rule) {
    // Seventeen reals per material entry.
    return EncodeRealList(state, rule, 17, kMaxMaterialEntries);
}

// Entries as the listing writer prints them: class, c3 (hexadecimal), c2,
// c1, c0, an integer, a real and the quoted file name.
int EncodeTextureList(AssemblyState& state, const StatementRule& rule) {
    PutU16(state, rule.code);
    auto value = TakeIntegerIn(state, 0, 0x7FFFFFFF);
    if (!value) return 0;
    // The entry size comes from the instruction table for this code; the name may fill at most the
    // bytes after offset 16.
    const std::size_t entrySize = FindInstruction(rule.code)->itemSize;
    std::vector<std::uint8_t> entries;
    std::size_t n = 0;
    for (;;) {
        std::string_view token = NextToken(state);
        if (AtStatementEnd(state, token)) break;
        if (n == kMaxTextureEntries) return RejectOutOfRange(state, token), 0;
        auto cls = ParseTextureClass(state, token);
        if (!cls) return 0;
        // Read in the printed order c3 c2 c1 c0, then stored reversed at bytes 4..7 as c0 c1 c2
        // c3.
        std::array<std::int32_t, 4> printed{};  // c3, c2, c1, c0
        for (auto& c : printed) {
            auto v = TakeIntegerIn(state, 0, 255);
            if (!v) return 0;
            c = *v;
        }
        auto number = TakeInteger(state);
        if (!number) return 0;
        auto real = TakeListReal(state);
        if (!real) return 0;
        std::string_view nameToken = NextToken(state);
        std::string_view name = StripQuotes(nameToken);
        if (name.size() > entrySize - kTextureNameOffset) return RejectOutOfRange(state, nameToken), 0;

        std::size_t at = entries.size();
        // Each entry is zero-filled first, so a short name leaves zeros after it, while a name
        // that fills its room has none.
        entries.resize(at + entrySize, 0);
        // Writes a 32-bit value least significant byte first at the given offset within the
        // current entry.
        auto put32 = [&](std::size_t off, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) entries[at + off + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put32(0, static_cast<std::uint32_t>(*cls));
        entries[at + 4] = static_cast<std::uint8_t>(printed[3]);
        entries[at + 5] = static_cast<std::uint8_t>(printed[2]);
        entries[at + 6] = static_cast<std::uint8_t>(printed[1]);
        entries[at + 7] = static_cast<std::uint8_t>(printed[0]);
        put32(8, static_cast<std::uint32_t>(*number));
        float single = static_cast<float>(*real);
        std::uint32_t bits = 0;
        // The real is stored as its 32-bit float bit pattern, and not converted to an integer.
        std::memcpy(&bits, &single, sizeof bits);
        put32(12, bits);
        std::copy(name.begin(), name.end(), entries.begin() + static_cast<std::ptrdiff_t>(at + kTextureNameOffset));
        ++n;
    }
    PutU16(state, static_cast<std::uint16_t>(n));
    PutU32(state, static_cast<std::uint32_t>(*value));
    // Entries are built aside and appended only after the count and the value.
    state.output.insert(state.output.end(), entries.begin(), entries.end());
    return Accepted(state, CountedLength(rule.code, static_cast<std::uint32_t>(n)));
}

int EncodeIndexList(AssemblyState& state, const StatementRule& rule) {
    const bool triangles = rule.form == OperandForm::TriangleList;
    const std::size_t maxIndices = triangles ? kMaxTriIndices : kMaxLineIndices;
    PutU16(state, rule.code);
    // Layout: code, the first index, the largest index plus one, the count, then each index as 16
    // bits.
    auto first = TakeIntegerIn(state, 0, 0xFFFF);
    if (!first) return 0;
    std::vector<std::uint16_t> indices;
    std::uint16_t largest = 0;
    for (;;) {
        std::string_view token = NextToken(state);
        if (AtStatementEnd(state, token)) break;
        // Triangle and line lists have separate limits; an index past the limit is rejected at its
        // token.
        if (indices.size() == maxIndices) return RejectOutOfRange(state, token), 0;
        auto c = ParseInteger(token);
        if (!c.ok()) return RejectConversion(state, c);
        if (c.value < 0 || c.value > 0xFFFF) return RejectOutOfRange(state, token), 0;
        indices.push_back(static_cast<std::uint16_t>(c.value));
        largest = std::max(largest, indices.back());
    }
    PutU16(state, static_cast<std::uint16_t>(*first));
    // For example, indices 0 2 5 give 6 here; an empty list gives 0.
    PutU16(state, static_cast<std::uint16_t>(indices.empty() ? 0 : largest + 1));
    PutU16(state, static_cast<std::uint16_t>(indices.size()));
    for (auto v : indices) PutU16(state, v);
    // The result of Accepted is not used; success is signalled by returning 1 below.
    Accepted(state, CountedLength(rule.code, static_cast<std::uint32_t>(indices.size())));
    // Whole triangles or whole line segments only; the list is written all
    // the same, and the statement fails as an unknown command.
    if (indices.size() % (triangles ? 3 : 2) != 0) return Fail(state, 0);
    return 1;
}

}  // namespace quorvel::library
