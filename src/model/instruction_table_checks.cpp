// The instruction table checks itself at compile time; this file holds no
// code. A row that disagrees with its form, its length rule, the other
// rows' codes and keywords or the entry code's list does not compile.
#include "model/instruction_table.hpp"
#include "model/operand_values.hpp"

namespace quorvel::instruction_table {

namespace {

constexpr bool CodesAscend() {
    for (std::size_t i = 1; i < std::size(kInstructionTable); ++i)
        if (kInstructionTable[i - 1].code >= kInstructionTable[i].code) return false;
    return true;
}
static_assert(CodesAscend(), "instruction table: codes must ascend, each code once");

// The fields each form shows, one letter per field type in order: d/D 16/32-bit
// displacement, i/u int16/uint16 (w either), I int32, f float32, b byte,
// v variable, a angle, q/Q 16/32-bit unit fraction, c characters, n count,
// L length, z a word the source does not show, * the counted items.
struct FormShape {
    OperandForm form;
    std::string_view fields;
};

// clang-format off
constexpr FormShape kFormShapes[] = {
    {Form::None, ""},                 {Form::Bare, ""},                  {Form::Decimal, "w"},
    {Form::Marker, "u"},              {Form::Transparency, "uz"},        {Form::HexVariable, "v"},
    {Form::ColourPair, "bb"},         {Form::RgbColour, "bbbb"},         {Form::Brightness, "q"},
    {Form::ThreeDecimals, "iii"},     {Form::VariableAndValue, "vu"},    {Form::TwoVariables, "vv"},
    {Form::LibraryObject, "uIIII"},   {Form::TwoDecimals, "ii"},         {Form::Version, "I"},
    {Form::Label, "d"},               {Form::LabelAngles, "daaa"},       {Form::LabelVariable, "dv"},
    {Form::LightBeamCall, "dviii"},   {Form::LabelTwoDecimals, "duu"},   {Form::CrashStart, "du"},
    {Form::Label32, "D"},             {Form::VarBaseOverride, "D"},      {Form::TransformCall, "diiiavavav"},
    {Form::VectorJump, "dqqqQ"},      {Form::Interpolate, "DvIvIv"},     {Form::Animate, "DIIIfff"},
    {Form::SetScaleX, "duuu"},        {Form::RefPoint, "duuzv"},         {Form::RefPt, "diizIczIc"},
    {Form::IfVarRange, "dvii"},       {Form::IfInF, "Dvff"},             {Form::IfVarAnd, "dvu"},
    {Form::Points, "un*"},            {Form::VecPoints, "un*"},          {Form::Poly, "nqqqQ*"},
    {Form::VecPoly, "niiiiii*"},      {Form::TexPoly, "nqqqQ*"},         {Form::TexVecPoly, "niiiiii*"},
    {Form::Bitmap, "iiiiccbb"},       {Form::LoadBitMap, "Luubbbb*"},    {Form::Light, "ufffIffbbbbfff"},
    {Form::TransformMat, "ffffffffffff"}, {Form::CrashOctTree, "Linffffff*"}, {Form::VertexList, "nI*"},
    {Form::MaterialList, "nI*"},      {Form::TextureList, "nI*"},        {Form::TriangleList, "iin*"},
    {Form::LineList, "iin*"},
};
// clang-format on

constexpr bool ShapesCoverEveryForm() {
    for (std::size_t i = 0; i < std::size(kFormShapes); ++i)
        if (static_cast<std::size_t>(kFormShapes[i].form) != i) return false;
    return static_cast<std::size_t>(Form::LineList) + 1 == std::size(kFormShapes);
}
static_assert(ShapesCoverEveryForm(), "every operand form has its shape, in the order of the enumeration");

constexpr char Letter(FieldType t) {
    switch (t) {
        case F::Disp16: return 'd';
        case F::Disp32: return 'D';
        case F::Int16: return 'i';
        case F::UInt16: return 'u';
        case F::Int32: return 'I';
        case F::Float32: return 'f';
        case F::Byte: return 'b';
        case F::Var: return 'v';
        case F::Angle: return 'a';
        case F::Unit16: return 'q';
        case F::Unit32: return 'Q';
        case F::Chars: return 'c';
        case F::Count: return 'n';
        case F::Length: return 'L';
        case F::Items: return '*';
        case F::Unshown: return 'z';
        case F::None: break;
    }
    return '?';
}

constexpr bool FieldsMatchForm(const InstructionInfo& row) {
    std::string_view shape = kFormShapes[static_cast<std::size_t>(row.form)].fields;
    auto fields = row.Fields();
    if (fields.size() != shape.size()) return row.form == Form::None && fields.empty();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        char have = Letter(fields[k].type);
        char want = shape[k];
        if (have != want && !(want == 'w' && (have == 'i' || have == 'u'))) return false;
    }
    return true;
}

// The fields follow one another from the code word on; a fixed instruction
// ends where its last field does; the count or length field stands where
// the length rule reads it and the counted items begin at the base length
// (a length field's items begin within it).
constexpr bool LengthsAgreeWithFields(const InstructionInfo& row) {
    if (row.form == Form::None) return true;
    std::uint32_t end = 2;
    bool counted = false, items = false;
    for (const OperandField& f : row.Fields()) {
        if (f.offset != end) return false;
        end += OperandWidth(f);
        if (f.type == F::Items) items = f.offset == row.baseLength || (row.rule == LengthRule::LengthField && f.offset < row.baseLength);
        if ((f.type == F::Count && row.rule == LengthRule::Counted) || (f.type == F::Length && row.rule == LengthRule::LengthField))
            counted = f.offset == row.countOffset;
    }
    switch (row.rule) {
        case LengthRule::Fixed: return end == row.baseLength;
        case LengthRule::Counted: return counted && items && row.itemSize > 0;
        case LengthRule::LengthField: return counted && items;
    }
    return false;
}

constexpr bool SameKeyword(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

constexpr bool IsStatement(const InstructionInfo& row) { return FormIsAssembled(row.form) && row.ownsKeyword; }

// A row has a text form exactly when it has a length and a keyword.
constexpr bool FormNamesTheText(const InstructionInfo& row) {
    return (row.form == Form::None) == (row.baseLength == 0 || KeywordOf(row).empty());
}

// Each statement's keyword is its own; a row that does not own its keyword
// shares it with a statement of the same form and length.
constexpr bool KeywordsAreUnique(const InstructionInfo& row) {
    for (const auto& other : kInstructionTable) {
        if (&other == &row || !SameKeyword(KeywordOf(row), KeywordOf(other))) continue;
        if (IsStatement(row) && IsStatement(other)) return false;
        if (!row.ownsKeyword && IsStatement(other) && (other.form != row.form || other.baseLength != row.baseLength))
            return false;
    }
    if (row.ownsKeyword) return true;
    for (const auto& other : kInstructionTable)
        if (IsStatement(other) && SameKeyword(KeywordOf(row), KeywordOf(other))) return true;
    return false;
}

constexpr bool EveryRow(bool (*check)(const InstructionInfo&)) {
    for (const auto& row : kInstructionTable)
        if (!check(row)) return false;
    return true;
}
static_assert(EveryRow(FieldsMatchForm), "instruction table: a row's fields are not those its form shows");
static_assert(EveryRow(LengthsAgreeWithFields), "instruction table: a row's fields and length rule disagree");
static_assert(EveryRow(FormNamesTheText), "instruction table: a row with a length and keyword needs a form, and only such a row");
static_assert(EveryRow(KeywordsAreUnique), "instruction table: two statements share a keyword");

constexpr const InstructionInfo* FindConst(std::uint16_t code) {
    for (const auto& row : kInstructionTable)
        if (row.code == code) return &row;
    return nullptr;
}
static_assert(FindConst(op::Jump)->baseLength == 4);
static_assert(FindConst(op::TransformCall)->baseLength == 22);
static_assert(FindConst(op::TransformMat)->baseLength == 50);
static_assert(FindConst(op::TextureList)->itemSize == 80);

// The entry code's walk: the codes it knows besides the data table words.
constexpr std::uint16_t kEntryCodes[] = {
    0x02, 0x05, 0x08, 0x0D, 0x0F, 0x10, 0x14, 0x18, 0x1A, 0x1D, 0x1E, 0x20, 0x22, 0x23, 0x24, 0x25,
    0x26, 0x29, 0x2A, 0x2D, 0x2E, 0x34, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3E, 0x40, 0x41, 0x43, 0x46,
    0x4A, 0x4D, 0x4E, 0x50, 0x51, 0x52, 0x5F, 0x63, 0x65, 0x66, 0x76, 0x7A, 0x7D, 0x7E, 0x81, 0x88,
    0x89, 0x8A, 0x8E, 0x93, 0x9E};

constexpr bool EntryFlagsMatchList() {
    for (const auto& row : kInstructionTable) {
        bool listed = false;
        for (auto c : kEntryCodes) listed = listed || c == row.code;
        if (listed != ((row.walks & WalkEntry) != 0)) return false;
    }
    return true;
}
static_assert(EntryFlagsMatchList(), "entry walk flags disagree with the entry code list");

}  // namespace

}  // namespace quorvel::instruction_table
