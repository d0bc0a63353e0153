#include "library/assembler/statement_table.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

using F = StatementForm;

// How the operands of an instruction are read when that is more than one
// source operand per field of the instruction table. Every other
// instruction with a keyword reads its fields in table order (Fields), or
// has none (NoOperands).
struct InstructionForm {
    std::uint16_t code;
    StatementForm form;
    std::uint8_t parameters = 0;  // 0: one per field the source shows
    bool closingRead = false;
};

constexpr InstructionForm kInstructionForms[] = {
    {0x14, F::ColourPair},    {0x51, F::ColourPair},   {0x52, F::ColourPair},
    {0x2D, F::RgbColour},     {0x2E, F::RgbColour},    {0x30, F::Brightness},
    {0x25, F::VectorJump},    {0x1A, F::Points},       {0x29, F::VecPoints},
    {0x3E, F::Poly},          {0x2A, F::Poly},         {0x20, F::TexPoly},
    {0x7A, F::TexPoly},       {0x1D, F::VecPoly},      {0x60, F::TexVecPoly},
    {0x77, F::RefPt},         {0xB2, F::Light},        {0xAF, F::TransformMat},
    {0x43, F::LoadBitmap},    {0xB5, F::VertexList},   {0xB6, F::MaterialList},
    {0xB7, F::TextureList},   {0xB9, F::IndexList},    {0xBA, F::IndexList},
    {0x63, F::LibraryObject},
    // The name (name and extension fields as one operand) and four values.
    {0x18, F::Bitmap, 5},
    // CrashStart's encoder reads its ")" itself and rejects anything else.
    {0x96, F::Fields, 0, true},
};

// Instructions of the table that have no statement of their own.
constexpr std::uint16_t kWithoutStatement[] = {
    0x3A,  // RefPoint: the preprocessor rewrites "refpoint(" into "refpt( nsi"
    0x50,  // ShadedColor's second code: "shadedcolor(" writes 0x14
    0xB0,  // CrashOctTree: the listing writes it as raw data
};

struct OwnStatement {
    std::uint16_t code;
    std::string_view keyword;
    StatementForm form;
    std::uint8_t parameters = 0;
};

// Statements that are not instructions, and second keywords.
constexpr OwnStatement kOwnStatements[] = {
    {0x76, kBglKeyword, F::NoOperands},
    {0x7D, "inst_7d", F::NoOperands},
    {0x00, kEndAreaKeyword, F::EndArea},
    {0x00, kSetKeyword, F::Comment},
    {0x00, kHeaderKeyword, F::Header, 5},
    {0x00, kLatRangeKeyword, F::LatRange, 2},
    {0x00, kAreaKeyword, F::Area, 4},
    {0x00, "dbd(", F::RawBytes},
    {0x00, "dwd(", F::RawWords},
    {0x00, "dwx(", F::RawHexWords},
    {0x00, "dr4(", F::RawReals},
    {0x00, "interpolatedata(", F::InterpolateData},
    {0x00, "animtransdata(", F::AnimTransData},
    {0x00, "animrotatedata(", F::AnimRotateData},
};

// The source operand a field is read as; End for a field the source does
// not give one by one.
Operand OperandOf(FieldType type) {
    switch (type) {
        case FieldType::Disp16: return Operand::Label16;
        case FieldType::Disp32: return Operand::Label32;
        case FieldType::Var: return Operand::Var;
        case FieldType::Int16:
        case FieldType::UInt16: return Operand::Int;
        case FieldType::Int32:
        case FieldType::Unit32: return Operand::Int32;
        case FieldType::Angle: return Operand::Angle;
        case FieldType::Float32: return Operand::Real;
        case FieldType::Unshown: return Operand::Zero16;
        default: return Operand::End;
    }
}

StatementRule InstructionRule(const InstructionInfo& row) {
    StatementRule rule;
    rule.code = row.code;
    rule.keyword = AssemblerKeyword(row.code);
    rule.form = row.Fields().empty() ? F::NoOperands : F::Fields;
    std::uint8_t shown = 0;
    for (const auto& field : row.Fields()) shown += field.type != FieldType::Unshown;
    rule.parameters = shown;
    for (const auto& special : kInstructionForms) {
        if (special.code != row.code) continue;
        rule.form = special.form;
        if (special.parameters != 0) rule.parameters = special.parameters;
        rule.closingRead = special.closingRead;
    }
    // The other forms count their operands their own way.
    const bool countsParameters = rule.form == F::Fields || rule.form == F::ColourPair || rule.form == F::RgbColour ||
                                  rule.form == F::Brightness || rule.form == F::LibraryObject || rule.form == F::Bitmap;
    if (!countsParameters) rule.parameters = 0;
    if (rule.form == F::Fields) {
        std::size_t n = 0;
        for (const auto& field : row.Fields()) {
            Operand kind = OperandOf(field.type);
            // A field no plain operand fills needs a form of its own above.
            if (kind == Operand::End) throw std::logic_error("no operand for a field of " + rule.keyword);
            rule.operands[n++] = kind;
        }
    }
    return rule;
}

std::vector<StatementRule> BuildRules() {
    std::vector<StatementRule> rules;
    for (const auto& row : AllInstructions()) {
        // Codes without a length (named in the keyword table only) and rows
        // without a keyword are not statements.
        if (row.baseLength == 0 || AssemblerKeyword(row.code).empty()) continue;
        if (std::find(std::begin(kWithoutStatement), std::end(kWithoutStatement), row.code) !=
            std::end(kWithoutStatement))
            continue;
        rules.push_back(InstructionRule(row));
    }
    for (const auto& own : kOwnStatements) {
        StatementRule rule;
        rule.code = own.code;
        rule.keyword = own.keyword;
        rule.form = own.form;
        rule.parameters = own.parameters;
        rules.push_back(std::move(rule));
    }
    return rules;
}

const std::vector<StatementRule>& Rules() {
    static const std::vector<StatementRule> rules = BuildRules();
    return rules;
}

// Keywords by their first character: every statement looks one up, twice.
struct KeywordIndex {
    std::array<std::vector<const StatementRule*>, 256> byFirstChar;

    KeywordIndex() {
        for (const auto& rule : Rules()) byFirstChar[static_cast<unsigned char>(rule.keyword[0])].push_back(&rule);
    }
};

const KeywordIndex& Index() {
    static const KeywordIndex index;
    return index;
}

}  // namespace

std::span<const Operand> StatementRule::Operands() const {
    std::size_t n = 0;
    while (n < operands.size() && operands[n] != Operand::End) ++n;
    return {operands.data(), n};
}

std::span<const StatementRule> AllStatements() { return Rules(); }

std::string_view StatementKeyword(const StatementRule& rule) { return rule.keyword; }

const StatementRule* FindStatement(std::string_view keyword) {
    if (keyword.empty()) return nullptr;
    for (const StatementRule* rule : Index().byFirstChar[static_cast<unsigned char>(keyword[0])])
        if (rule->keyword == keyword) return rule;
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
    const auto* row = FindInstruction(rule.code);
    return row ? row->baseLength : 0;
}

std::uint32_t CountedLength(std::uint16_t code, std::uint32_t items) {
    const auto* row = FindInstruction(code);
    if (!row) return 0;
    return row->baseLength + static_cast<std::uint32_t>(row->itemSize) * items;
}

}  // namespace quorvel::library
