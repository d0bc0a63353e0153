/*
 * Answers every question about an instruction code from the one table: a 256-slot index, built at
 * compile time, maps a code byte to its row, and each lookup below starts from FindInstruction.
 * InstructionLength applies the row's length rule to the instruction bytes, reading any count or
 * length field as a little-endian word, and gives nothing when those bytes are missing. The texts
 * and sizes that are not rows are fixed here: the separator line, the inline data table headings
 * and lengths, and the light type names.
 */
#include "model/instruction_set.hpp"

#include <algorithm>

#include "model/instruction_table.hpp"

namespace quorvel {

namespace {

using instruction_table::kInstructionTable;
using instruction_table::KeywordOf;
using instruction_table::Lower;

// Direct lookup: index by code, built once from the table.
struct Index {
    // Table position for each code byte, or -1 where no row has that code.
    std::array<std::int16_t, 256> row{};
    constexpr Index() {
        for (auto& r : row) r = -1;
        for (std::size_t i = 0; i < std::size(kInstructionTable); ++i)
            row[kInstructionTable[i].code] = static_cast<std::int16_t>(i);
    }
};
constexpr Index kIndex{};

constexpr std::string_view kSeparator =
    ";*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~";
static_assert(kSeparator.size() == 69);

}  // namespace

const InstructionInfo* FindInstruction(std::uint16_t code) {
    // Checked before indexing, since the index has only 256 slots.
    if (code > 0xFF) return nullptr;
    auto i = kIndex.row[code];
    return i < 0 ? nullptr : &kInstructionTable[static_cast<std::size_t>(i)];
}

std::span<const InstructionInfo> AllInstructions() { return kInstructionTable; }

std::string_view KeywordText(int code) {
    switch (code) {
        // 200 and the table words 0, 1 and 3 have no rows, so they are answered before the lookup;
        // 2 is Nop's row.
        case 200: return kSeparator;
        case 0: return ";   Interpolation Data Table";
        case 1: return ";   Translation Data Table";
        case 3: return ";   Rotation Data Table";
        default: break;
    }
    // Refuses a negative code here; the uint16 cast below would otherwise wrap it onto a row.
    if (code < 0 || code > 0xFF) return {};
    const auto* row = FindInstruction(static_cast<std::uint16_t>(code));
    return row ? row->prefix : std::string_view{};
}

bool IsWalkedCode(std::uint16_t code, bool inEntryCode) {
    // Codes 0 to 3 count for both walks without a lookup, since 0, 1 and 3 have no row.
    if (code <= op::RotationTable) return true;  // the data table words and Nop
    const auto* row = FindInstruction(code);
    if (!row) return false;
    return (row->walks & (inEntryCode ? WalkEntry : WalkMain)) != 0;
}

bool IsCheckerCode(std::uint16_t code) {
    const auto* row = FindInstruction(code);
    // The rowless table words 0, 1 and 3 give false here, unlike in IsWalkedCode.
    return row && (row->walks & WalkChecker) != 0;
}

std::optional<std::uint32_t> InstructionLength(std::uint16_t code, std::span<const std::uint8_t> in) {
    const auto* row = FindInstruction(code);
    if (!row) return std::nullopt;
    return InstructionLength(*row, in);
}

std::optional<std::uint32_t> InstructionLength(const InstructionInfo& r, std::span<const std::uint8_t> in) {
    const auto* row = &r;
    const std::uint16_t code = r.code;
    // A zero base length marks a row without a length rule (0x4F, 0x6B).
    if (row->baseLength == 0) return std::nullopt;
    auto word = [&](std::size_t off) -> std::optional<std::uint16_t> {
        // Little-endian word at off, or nothing when its two bytes run past the span.
        if (off + 2 > in.size()) return std::nullopt;
        return static_cast<std::uint16_t>(in[off] | (in[off + 1] << 8));
    };
    switch (row->rule) {
        case LengthRule::Fixed: return row->baseLength;
        case LengthRule::Counted: {
            auto n = word(row->countOffset);
            if (!n) return std::nullopt;
            // For Points (base 6, count at offset 4, 6-byte items) a count of 3 gives 6 + 3 * 6 =
            // 24.
            return row->baseLength + static_cast<std::uint32_t>(row->itemSize) * *n;
        }
        case LengthRule::LengthField: {
            auto n = word(row->countOffset);
            if (!n) return std::nullopt;
            // CrashOctTree's field is a signed displacement; a negative or
            // too-small value cannot be a length.
            std::int32_t len = code == op::CrashOctTree ? static_cast<std::int16_t>(*n) : *n;
            // The field is the whole length, so a value under the 2-byte code word is refused;
            // LoadBitMap reads it unsigned, so 0x8000 gives 32768 where CrashOctTree's gives
            // nothing.
            if (len < 2) return std::nullopt;
            return static_cast<std::uint32_t>(len);
        }
    }
    return std::nullopt;
}

std::uint32_t LongestInstructionLength() {
    std::uint32_t longest = 0;
    for (const auto& row : AllInstructions()) {
        std::uint32_t most = row.baseLength;
        // A Counted row is bounded by the largest count, 0xFFFF; TextureList's 8 + 80 * 65535 =
        // 5242808 is the largest result.
        if (row.rule == LengthRule::Counted) most += static_cast<std::uint32_t>(row.itemSize) * 0xFFFFu;
        if (row.rule == LengthRule::LengthField) most = 0xFFFFu;
        longest = std::max(longest, most);
    }
    return longest;
}

std::string AssemblerKeyword(std::uint16_t code) {
    const auto* row = FindInstruction(code);
    if (!row) return {};
    std::string out(KeywordOf(*row));
    // ASCII-only lowering: "    Jump( :L" becomes "jump(".
    for (auto& ch : out) ch = Lower(ch);
    return out;
}

std::uint32_t DataTableRowsLength(DataTableKind kind, std::uint32_t rows) {
    switch (kind) {
        // Interpolation with 3 rows: 14 + 4 * 3 = 26 bytes.
        case DataTableKind::Interpolation: return 14u + 4u * rows;
        case DataTableKind::Translation: return 72u + 16u * rows;
        case DataTableKind::Rotation: return 72u + 20u * rows;
    }
    return 0;
}

std::string_view LightTypeText(std::uint16_t type) {
    switch (type) {
        case 0: return "Beacon ";
        case 3: return "Taxi ";
        case 4: return "Nav ";
        case 5: return "Landing ";
        case 6: return "Strobe ";
        case 9: return "Landing Light ground illumination ";
        case 10: return "Taxi Light ground illumination ";
        case 11: return "Landing Light forward cone ";
        case 12: return "Taxi Light forward cone ";
        default: return "Unidentified type";
    }
}

}  // namespace quorvel
