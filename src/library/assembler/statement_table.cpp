#include "library/assembler/statement_table.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

using F = StatementForm;
using O = Operand;

constexpr O L16 = O::Label16, L32 = O::Label32, V = O::Var, I = O::Int, I32 = O::Int32, A = O::Angle,
            R = O::Real, Z = O::Zero16;

// clang-format off
const StatementRule kRules[] = {
    // Instructions without operands.
    {0x02, {}, F::NoOperands, 0},
    {0x05, {}, F::NoOperands, 0},                 // startsurface: the listing writes it
    {0x08, {}, F::NoOperands, 0},                 // endsurface: likewise
    {0x22, {}, F::NoOperands, 0},
    {0x38, {}, F::NoOperands, 0},
    {0x76, {}, F::NoOperands, 0},
    {0x76, "bgl", F::NoOperands, 0},
    {0x7D, {}, F::NoOperands, 0},
    {0x7D, "inst_7d", F::NoOperands, 0},
    {0xAE, {}, F::NoOperands, 0},
    {0xBD, {}, F::NoOperands, 0},
    {0x00, "enda", F::EndArea, 0},
    {0x00, "set(", F::Comment, 0},

    // Flow control, calls and conditions.
    {0x0D, {}, F::Fields, 1, {L16}},
    {0x88, {}, F::Fields, 1, {L32}},
    {0x23, {}, F::Fields, 1, {L16}},
    {0x8A, {}, F::Fields, 1, {L32}},
    {0x32, "perspectivecall(", F::Fields, 1, {L16}},
    {0x89, {}, F::Fields, 1, {L32}},
    {0x9F, {}, F::Fields, 1, {L32}},
    {0x33, {}, F::Fields, 4, {L16, A, A, A}},
    {0x3B, {}, F::Fields, 2, {L16, V}},
    {0x41, {}, F::Fields, 2, {L16, V}},
    {0x4A, {}, F::Fields, 5, {L16, V, I, I, I}},
    {0x34, {}, F::Fields, 4, {L16, I, I, I}},
    {0x46, {}, F::Fields, 10, {L16, I, I, I, A, V, A, V, A, V}},
    {0x96, {}, F::Fields, 2, {L16, I}, true},
    {0x24, {}, F::Fields, 4, {L16, V, I, I}},
    {0x39, {}, F::Fields, 3, {L16, V, I}},
    {0x6D, "ifhsize(", F::Fields, 3, {L16, I, I}},  // the table names 0x6B, which is never written
    {0x5F, {}, F::Fields, 3, {L16, I, I}},
    {0xB3, {}, F::Fields, 4, {L32, V, R, R}},
    {0xAD, {}, F::Fields, 7, {L32, I32, I32, I32, R, R, R}},
    {0x9E, {}, F::Fields, 6, {L32, V, I32, V, I32, V}},
    {0x25, {}, F::VectorJump, 0},

    // Variables and state words.
    {0x26, {}, F::Fields, 2, {V, I}},
    {0x7E, {}, F::Fields, 2, {V, I}},
    {0x4D, {}, F::Fields, 2, {V, V}},
    {0x4E, {}, F::Fields, 2, {V, V}},
    {0x65, {}, F::Fields, 1, {V}},
    {0x66, {}, F::Fields, 1, {V}},
    {0x40, {}, F::Fields, 1, {V}},
    {0x1E, {}, F::Fields, 1, {I}},
    {0x30, {}, F::Brightness, 1},
    {0x81, {}, F::Fields, 1, {I}},
    {0x93, {}, F::Fields, 1, {I}},
    {0xAC, {}, F::Fields, 1, {I}},
    {0x8E, {}, F::Fields, 1, {I}},
    {0x8F, {}, F::Fields, 1, {I, Z}},
    {0xB8, {}, F::Fields, 2, {I, I}},
    {0xBC, {}, F::Fields, 1, {I32}},
    {0x68, {}, F::Fields, 3, {I, I, I}},       // texpolyshading: the listing writes it

    // Colours.
    {0x14, {}, F::ColourPair, 2},
    {0x51, {}, F::ColourPair, 2},
    {0x52, {}, F::ColourPair, 2},
    {0x2D, {}, F::RgbColour, 4},
    {0x2E, {}, F::RgbColour, 4},

    // Points and surfaces.
    {0x0F, {}, F::Fields, 1, {I}},
    {0x10, {}, F::Fields, 1, {I}},
    {0x37, {}, F::Fields, 3, {I, I, I}},
    {0x1A, {}, F::Points, 0},
    {0x29, {}, F::VecPoints, 0},
    {0x3E, {}, F::Poly, 0},
    {0x2A, {}, F::Poly, 0},
    {0x20, {}, F::TexPoly, 0},
    {0x7A, {}, F::TexPoly, 0},
    {0x1D, {}, F::VecPoly, 0},                 // the listing writes these two
    {0x60, {}, F::TexVecPoly, 0},

    // Structured statements.
    {0x00, "header(", F::Header, 5},
    {0x00, "latrange(", F::LatRange, 2},
    {0x00, "area(", F::Area, 4},
    {0x77, "refpt(", F::RefPt, 0},
    {0xB2, {}, F::Light, 0},
    {0xAF, {}, F::TransformMat, 0},
    {0x18, {}, F::Bitmap, 5},
    {0x43, {}, F::LoadBitmap, 0},
    {0xB5, {}, F::VertexList, 0},
    {0xB6, {}, F::MaterialList, 0},
    {0xB7, {}, F::TextureList, 0},
    {0xB9, {}, F::IndexList, 0},
    {0xBA, {}, F::IndexList, 0},
    {0x63, {}, F::LibraryObject, 5},
    {0x00, "dbd(", F::RawBytes, 0},
    {0x00, "dwd(", F::RawWords, 0},
    {0x00, "dwx(", F::RawHexWords, 0},
    {0x00, "dr4(", F::RawReals, 0},
    {0x00, "interpolatedata(", F::InterpolateData, 0},
    {0x00, "animtransdata(", F::AnimTransData, 0},
    {0x00, "animrotatedata(", F::AnimRotateData, 0},
};
// clang-format on

// Keywords by their first character: every statement looks one up, twice.
struct KeywordIndex {
    using Entry = std::pair<std::string, const StatementRule*>;
    std::array<std::vector<Entry>, 256> byFirstChar;

    KeywordIndex() {
        std::vector<Entry> entries;
        for (const auto& rule : kRules) {
            std::string keyword(StatementKeyword(rule));
            if (keyword.empty()) continue;
            entries.emplace_back(std::move(keyword), &rule);
        }
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& e : entries) byFirstChar[static_cast<unsigned char>(e.first[0])].push_back(std::move(e));
    }
};

const KeywordIndex& Index() {
    static const KeywordIndex index;
    return index;
}

// Keywords of the instruction table, kept as strings so that views on them
// stay valid.
std::string_view TableKeyword(std::uint16_t code) {
    static const std::vector<std::string> keywords = [] {
        std::vector<std::string> k(256);
        for (const auto& row : AllInstructions()) k[row.code] = AssemblerKeyword(row.code);
        return k;
    }();
    return code < keywords.size() ? std::string_view(keywords[code]) : std::string_view{};
}

}  // namespace

std::span<const Operand> StatementRule::Operands() const {
    std::size_t n = 0;
    while (n < operands.size() && operands[n] != Operand::End) ++n;
    return {operands.data(), n};
}

std::span<const StatementRule> AllStatements() { return kRules; }

std::string_view StatementKeyword(const StatementRule& rule) {
    return rule.ownKeyword.empty() ? TableKeyword(rule.code) : rule.ownKeyword;
}

const StatementRule* FindStatement(std::string_view keyword) {
    if (keyword.empty()) return nullptr;
    for (const auto& [k, rule] : Index().byFirstChar[static_cast<unsigned char>(keyword[0])])
        if (k == keyword) return rule;
    return nullptr;
}

std::uint32_t OperandWidth(Operand kind) {
    switch (kind) {
        case Operand::Label32:
        case Operand::Int32:
        case Operand::Real: return 4;
        case Operand::End: return 0;
        default: return 2;
    }
}

std::uint32_t FixedLength(const StatementRule& rule) {
    if (rule.form == StatementForm::NoOperands) return 2;
    if (const auto* row = FindInstruction(rule.code); row && row->baseLength > 0 && row->rule == LengthRule::Fixed)
        return row->baseLength;
    // perspectivecall( and ifhsize( write codes the table does not size.
    std::uint32_t length = 2;
    for (auto kind : rule.Operands()) length += OperandWidth(kind);
    return length;
}

std::uint32_t CountedLength(std::uint16_t code, std::uint32_t items) {
    const auto* row = FindInstruction(code);
    if (!row) return 0;
    return row->baseLength + static_cast<std::uint32_t>(row->itemSize) * items;
}

}  // namespace quorvel::library
