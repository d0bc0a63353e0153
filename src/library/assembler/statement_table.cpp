/*
 * Builds, on first use, one table of statement rules. It holds a rule for each instruction-table
 * row whose form is assembled and which owns its keyword, followed by the fixed list of statements
 * that are not instructions. For rows whose form is read field by field, the rule also lists the
 * operand kind of each field in order; a field type with no operand kind throws std::logic_error
 * during that first build. A second structure, also built once, buckets pointers into the rule
 * vector by the keyword's first byte, and FindStatement scans only that bucket. Neither changes
 * after it is built, so the pointers and spans handed out stay valid.
 */
#include "library/assembler/statement_table.hpp"

#include <stdexcept>
#include <vector>

#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

using K = StatementKind;

// A statement added here rather than from the instruction table. A code of 0 means no instruction
// code word is written.
struct OwnStatement {
    std::uint16_t code;
    std::string_view keyword;
    StatementKind kind;
    std::uint8_t parameters = 0;
};

// Statements that are not instructions, and second keywords.
constexpr OwnStatement kOwnStatements[] = {
    {op::Perspective, kBglKeyword, K::Instruction},
    {op::POverride, "inst_7d", K::Instruction},
    {0x00, kEndAreaKeyword, K::EndArea},
    {0x00, kSetKeyword, K::Comment},
    {0x00, kHeaderKeyword, K::Header, 5},
    {0x00, kLatRangeKeyword, K::LatRange, 2},
    {0x00, kAreaKeyword, K::Area, 4},
    {0x00, "dbd(", K::RawBytes},
    {0x00, "dwd(", K::RawWords},
    {0x00, "dwx(", K::RawHexWords},
    {0x00, "dr4(", K::RawReals},
    {0x00, "interpolatedata(", K::InterpolateData},
    {0x00, "animtransdata(", K::AnimTransData},
    {0x00, "animrotatedata(", K::AnimRotateData},
};

// Parameters the first pass counts before ")" for the forms it sizes by
// counting; 0 for the forms that size themselves.
std::uint8_t CountedParameters(const InstructionInfo& row) {
    using F = OperandForm;
    if (row.form == F::Bitmap) return 5;  // the name (name and extension as one) and four values
    // Besides the field-by-field forms, only the colour pair, RGB colour, brightness and
    // library-object forms are sized by counting.
    const bool counts = ReadsFieldByField(row.form) || row.form == F::ColourPair || row.form == F::RgbColour ||
                        row.form == F::Brightness || row.form == F::LibraryObject;
    if (!counts) return 0;
    std::uint8_t shown = 0;
    // Unshown fields are not in the source, so they do not count: fields Var, Int16 and Unshown
    // give 2.
    for (const auto& field : row.Fields()) shown += field.type != FieldType::Unshown;
    return shown;
}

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
        // An Unshown field becomes a zero word that the source does not give.
        case FieldType::Unshown: return Operand::Zero16;
        // Any other field type has no plain operand, and InstructionRule throws when a
        // field-by-field form meets one.
        default: return Operand::End;
    }
}

StatementRule InstructionRule(const InstructionInfo& row) {
    StatementRule rule;
    rule.code = row.code;
    rule.keyword = AssemblerKeyword(row.code);
    rule.form = row.form;
    rule.parameters = CountedParameters(row);
    // Other forms keep every operand End, so Operands() is empty for them.
    if (ReadsFieldByField(row.form)) {
        std::size_t n = 0;
        for (const auto& field : row.Fields()) {
            Operand kind = OperandOf(field.type);
            // A field no plain operand fills needs a form of its own.
            if (kind == Operand::End) throw std::logic_error("no operand for a field of " + rule.keyword);
            rule.operands[n++] = kind;
        }
    }
    return rule;
}

std::vector<StatementRule> BuildRules() {
    std::vector<StatementRule> rules;
    // Rows without a text form, whose form the dialect reads otherwise, or
    // whose keyword reads back as another code are not statements.
    for (const auto& row : AllInstructions())
        if (FormIsAssembled(row.form) && row.ownsKeyword) rules.push_back(InstructionRule(row));
    // Own statements come after the instruction rows, so within a keyword's bucket an instruction
    // row is met first and wins if a keyword appears twice.
    for (const auto& own : kOwnStatements) {
        StatementRule rule;
        rule.code = own.code;
        rule.keyword = own.keyword;
        rule.kind = own.kind;
        // form is not set here, so the two Instruction entries (Perspective under "bgl", and
        // POverride) keep the default Bare form and an empty operand list.
        rule.parameters = own.parameters;
        rules.push_back(std::move(rule));
    }
    return rules;
}

const std::vector<StatementRule>& Rules() {
    // Built on the first call and never changed, so references to it and the pointers KeywordIndex
    // keeps into it stay valid.
    static const std::vector<StatementRule> rules = BuildRules();
    return rules;
}

// Keywords by their first character: every statement looks one up, twice.
struct KeywordIndex {
    std::array<std::vector<const StatementRule*>, 256> byFirstChar;

    KeywordIndex() {
        // Bucket order follows rule order, and FindStatement's first-match lookup depends on that
        // order.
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

bool ReadsFieldByField(OperandForm form) {
    using F = OperandForm;
    switch (form) {
        case F::Decimal:
        case F::Marker:
        case F::Transparency:
        case F::HexVariable:
        case F::ThreeDecimals:
        case F::VariableAndValue:
        case F::TwoVariables:
        case F::TwoDecimals:
        case F::Version:
        case F::Label:
        case F::LabelAngles:
        case F::LabelVariable:
        case F::LightBeamCall:
        case F::LabelTwoDecimals:
        case F::CrashStart:
        case F::Label32:
        case F::VarBaseOverride:
        case F::TransformCall:
        case F::Interpolate:
        case F::Animate:
        case F::SetScaleX:
        case F::IfVarRange:
        case F::IfInF:
        case F::IfVarAnd: return true;
        case F::None:
        case F::Bare:
        case F::ColourPair:
        case F::RgbColour:
        case F::Brightness:
        case F::LibraryObject:
        case F::VectorJump:
        case F::RefPoint:
        case F::RefPt:
        case F::Points:
        case F::VecPoints:
        case F::Poly:
        case F::VecPoly:
        case F::TexPoly:
        case F::TexVecPoly:
        case F::Bitmap:
        case F::LoadBitMap:
        case F::Light:
        case F::TransformMat:
        case F::CrashOctTree:
        case F::VertexList:
        case F::MaterialList:
        case F::TextureList:
        case F::TriangleList:
        case F::LineList: return false;
    }
    // Reached only for a value outside the named forms.
    return false;
}

std::span<const StatementRule> AllStatements() { return Rules(); }

std::string_view StatementKeyword(const StatementRule& rule) { return rule.keyword; }

const StatementRule* FindStatement(std::string_view keyword) {
    if (keyword.empty()) return nullptr;
    // Returns the first rule in the bucket whose whole keyword matches; an unknown keyword gives
    // nullptr.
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
        // Every other kind, Zero16 and Label16 included, takes 2 bytes.
        default: return 2;
    }
}

std::uint32_t FixedLength(const StatementRule& rule) {
    const auto* row = FindInstruction(rule.code);
    // 0 when the code has no instruction-table row.
    return row ? row->baseLength : 0;
}

std::uint32_t CountedLength(std::uint16_t code, std::uint32_t items) {
    const auto* row = FindInstruction(code);
    if (!row) return 0;
    // The base length plus one element size per item: a base of 4 with 6-byte items gives 4 + 6 ×
    // 3 = 22 for three items.
    return row->baseLength + static_cast<std::uint32_t>(row->itemSize) * items;
}

}  // namespace quorvel::library
