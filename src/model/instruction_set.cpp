#include "model/instruction_set.hpp"

#include <algorithm>
#include <cctype>

namespace quorvel {

namespace {

using F = FieldType;
constexpr auto M = WalkMain;
constexpr auto E = WalkEntry;
constexpr auto C = WalkChecker;

constexpr std::uint8_t Walks(int bits) { return static_cast<std::uint8_t>(bits); }

// clang-format off
constexpr InstructionInfo kTable[] = {
    // code  name               prefix text                          rule                 base cnt item walks          fields
    {0x02, "Nop",              "    Nop",                           LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {0x05, "StartSurface",     "    StartSurface",                  LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {0x08, "EndSurface",       "    EndSurface",                    LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {0x0D, "Jump",             "    Jump( :L",                      LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Disp16}}}},
    {0x0F, "MoveToPt",         "    MoveToPt( ",                    LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {0x10, "DrawToPt",         "    DrawToPt( ",                    LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {0x14, "ShadedColor",      "    ShadedColor( ",                 LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {0x18, "Bitmap",           "    Bitmap( ",                      LengthRule::Fixed,    24, 0, 0, Walks(M|E|C), {{{2, F::Int16}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Chars, 8}, {18, F::Chars, 4}, {22, F::Byte}, {23, F::Byte}}}},
    {0x1A, "Points",           "    Points( ",                      LengthRule::Counted,   6, 4, 6, Walks(M|E|C), {{{2, F::UInt16}, {4, F::Count}, {6, F::Items}}}},
    {0x1D, "VecPoly",          "    VecPoly( m ",                   LengthRule::Counted,  16, 2, 2, Walks(M|E|C), {{{2, F::Count}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Int16}, {12, F::Int16}, {14, F::Int16}, {16, F::Items}}}},
    {0x1E, "BitmapMode",       "    BitmapMode( ",                  LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {0x20, "TexPoly",          "    TexPoly( m ",                   LengthRule::Counted,  14, 2, 6, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {0x22, "Return",           "    Return",                        LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {0x23, "Call",             "    Call( :L",                      LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Disp16}}}},
    {0x24, "IfVarRange",       "    IfVarRange( :L",                LengthRule::Fixed,    10, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}, {6, F::Int16}, {8, F::Int16}}}},
    {0x25, "VectorJump",       "    VectorJump( :L",                LengthRule::Fixed,    14, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}}}},
    {0x26, "SetVar",           "    SetVar( ",                      LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::UInt16}}}},
    {0x29, "VecPoints",        "    VecPoints( ",                   LengthRule::Counted,   6, 4, 12, Walks(M|E|C), {{{2, F::UInt16}, {4, F::Count}, {6, F::Items}}}},
    {0x2A, "ShadedPoly",       "    ShadedPoly( m ",                LengthRule::Counted,  14, 2, 2, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {0x2D, "RGBSColor",        "    RGBSColor( ",                   LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}, {4, F::Byte}, {5, F::Byte}}}},
    {0x2E, "RGBLColor",        "    RGBLColor( ",                   LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}, {4, F::Byte}, {5, F::Byte}}}},
    {0x30, "Brightness",       "    Brightness( ",                  LengthRule::Fixed,     4, 0, 0, Walks(M|C),   {{{2, F::Unit16}}}},
    // The assembler's "perspectivecall(": a code the listing never meets.
    {0x32, "PerspectiveCall",  "",                                  LengthRule::Fixed,     4, 0, 0, Walks(0),     {{{2, F::Disp16}}}, "perspectivecall("},
    {0x33, "RotatedCall",      "    RotatedCall( :L",               LengthRule::Fixed,    10, 0, 0, Walks(M|C),   {{{2, F::Disp16}, {4, F::Angle}, {6, F::Angle}, {8, F::Angle}}}},
    {0x34, "SetScaleX",        "    SetScaleX( :",                  LengthRule::Fixed,    10, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}, {8, F::UInt16}}}},
    {0x37, "Dot",              "    Dot( ",                         LengthRule::Fixed,     8, 0, 0, Walks(M|E|C), {{{2, F::Int16}, {4, F::Int16}, {6, F::Int16}}}},
    {0x38, "ConcavePoly",      "    ConcavePoly",                   LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {0x39, "IfVarAnd",         "    IfVarAnd( :L",                  LengthRule::Fixed,     8, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}, {6, F::UInt16}}}},
    {0x3A, "RefPoint",         "    RefPoint( nsi :",               LengthRule::Fixed,    12, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}, {8, F::Unshown}, {10, F::Var}}}},
    {0x3B, "PBHCall",          "    PBHCall( :L",                   LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}}}},
    {0x3E, "Poly",             "    Poly( m ",                      LengthRule::Counted,  14, 2, 2, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {0x40, "ShadowPosInd",     "    ShadowPosInd( ",                LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Var}}}},
    {0x41, "ShadowCallVI",     "    ShadowCallVI( :L",              LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}}}},
    {0x43, "LoadBitMap",       "    LoadBitMap( ",                  LengthRule::LengthField, 12, 2, 0, Walks(M|E|C), {{{2, F::Length}, {4, F::UInt16}, {6, F::UInt16}, {8, F::Byte}, {9, F::Byte}, {10, F::Byte}, {11, F::Byte}, {12, F::Items}}}},
    {0x46, "TransformCall",    "    TransformCall( :L",             LengthRule::Fixed,    22, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Angle}, {12, F::Var}, {14, F::Angle}, {16, F::Var}, {18, F::Angle}, {20, F::Var}}}},
    {0x4A, "LightBeamCall",    "    LightBeamCall( :L",             LengthRule::Fixed,    12, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}, {6, F::Int16}, {8, F::Int16}, {10, F::Int16}}}},
    {0x4D, "Var2Low64k",       "    Var2Low64k( ",                  LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::Var}}}},
    {0x4E, "Low64k2Var",       "    Low64k2Var( ",                  LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::Var}}}},
    {0x4F, "CopyVar",          "    CopyVar( ",                     LengthRule::Fixed,     0, 0, 0, Walks(0),     {}},
    {0x50, "ShadedColor",      "    ShadedColor( ",                 LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {0x51, "LineColor",        "    LineColor( ",                   LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {0x52, "SurfaceColor",     "    SurfaceColor( ",                LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {0x5F, "IfVSize",          "    IfVSize( :L",                   LengthRule::Fixed,     8, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}}}},
    {0x60, "TexVecPoly",       "    TexVecPoly( m ",                LengthRule::Counted,  16, 2, 6, Walks(M|C),   {{{2, F::Count}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Int16}, {12, F::Int16}, {14, F::Int16}, {16, F::Items}}}},
    {0x63, "CallLibObj",       "    CallLibObj( ",                  LengthRule::Fixed,    20, 0, 0, Walks(M|E|C), {{{2, F::UInt16}, {4, F::Int32}, {8, F::Int32}, {12, F::Int32}, {16, F::Int32}}}},
    {0x65, "LoadSurfaceColor", "    LoadSurfaceColor( ",            LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Var}}}},
    {0x66, "LoadShadedColor",  "    LoadShadedColor( ",             LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Var}}}},
    // 0x67 has no name; only the checker's walk steps over it.
    {0x67, "",                 "",                                  LengthRule::Fixed,     4, 0, 0, Walks(C),     {}},
    {0x68, "TexPolyShading",   "    TexPolyShading( ",              LengthRule::Fixed,     8, 0, 0, Walks(M|C),   {{{2, F::Int16}, {4, F::Int16}, {6, F::Int16}}}},
    // The listing's keyword table names IfHSize under 0x6B, which no walk
    // knows; the assembler writes "ifhsize(" as 0x6D.
    {0x6B, "IfHSize",          "    IfHSize( :L",                   LengthRule::Fixed,     0, 0, 0, Walks(0),     {}},
    {0x6D, "IfHSize",          "",                                  LengthRule::Fixed,     8, 0, 0, Walks(0),     {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}}}, "ifhsize("},
    {0x76, "Perspective",      "    Perspective",                   LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    // The assembler's "refpt( abs" and "refpt( agl": position, scale,
    // latitude and longitude fields that only its encoder knows the form of.
    {0x77, "RefPt",            "",                                  LengthRule::Fixed,    32, 0, 0, Walks(0),     {{{2, F::Disp16}, {4, F::Int16}, {6, F::Int16}, {8, F::Unshown}, {10, F::Int32}, {14, F::Chars, 6}, {20, F::Unshown}, {22, F::Int32}, {26, F::Chars, 6}}}, "refpt("},
    {0x7A, "ShadedTexPoly",    "    ShadedTexPoly( m ",             LengthRule::Counted,  14, 2, 6, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {0x7D, "POverride",        "    POverride",                     LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {0x7E, "SetVar7E",         "    SetVar7E( ",                    LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::UInt16}}}},
    {0x81, "Smoothing",        "    Smoothing( ",                   LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {0x88, "Jump32",           "    Jump32( :",                     LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp32}}}},
    {0x89, "VarBase",          "    VarBase( :",                    LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp32}}}},
    {0x8A, "Call32",           "    Call32( :",                     LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp32}}}},
    {0x8E, "VFileMarker",      "    VFileMarker( ",                 LengthRule::Fixed,     4, 0, 0, Walks(E|C),   {{{2, F::UInt16}}}},
    {0x8F, "Transparency",     "    Transparency( ",                LengthRule::Fixed,     6, 0, 0, Walks(M|C),   {{{2, F::UInt16}, {4, F::Unshown}}}},
    {0x93, "Specular",         "    Specular( ",                    LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::UInt16}}}},
    {0x96, "CrashStart",       "    CrashStart( :",                 LengthRule::Fixed,     6, 0, 0, Walks(M),     {{{2, F::Disp16}, {4, F::UInt16}}}},
    {0x9E, "Interpolate",      "    Interpolate( :",                LengthRule::Fixed,    20, 0, 0, Walks(M|E),   {{{2, F::Disp32}, {6, F::Var}, {8, F::Int32}, {12, F::Var}, {14, F::Int32}, {18, F::Var}}}},
    {0x9F, "VarBaseOverride",  "    VarBaseOverride( :",            LengthRule::Fixed,     6, 0, 0, Walks(M|C),   {{{2, F::Disp32}}}},
    {0xAC, "Zbias",            "    Zbias( ",                       LengthRule::Fixed,     4, 0, 0, Walks(M|C),   {{{2, F::UInt16}}}},
    {0xAD, "Animate",          "    Animate( :",                    LengthRule::Fixed,    30, 0, 0, Walks(M|C),   {{{2, F::Disp32}, {6, F::Int32}, {10, F::Int32}, {14, F::Int32}, {18, F::Float32}, {22, F::Float32}, {26, F::Float32}}}},
    {0xAE, "TransformEnd",     "    TransformEnd",                  LengthRule::Fixed,     2, 0, 0, Walks(M|C),   {}},
    {0xAF, "Transform_Mat",    "    Transform_Mat( ",               LengthRule::Fixed,    50, 0, 0, Walks(M|C),   {{{2, F::Float32}, {6, F::Float32}, {10, F::Float32}, {14, F::Float32}, {18, F::Float32}, {22, F::Float32}, {26, F::Float32}, {30, F::Float32}, {34, F::Float32}, {38, F::Float32}, {42, F::Float32}, {46, F::Float32}}}},
    {0xB0, "CrashOctTree",     "    CrashOctTree( ",                LengthRule::LengthField, 48, 2, 8, Walks(M), {{{2, F::Length}, {4, F::Int16}, {6, F::Count}, {8, F::Float32}, {12, F::Float32}, {16, F::Float32}, {20, F::Float32}, {24, F::Float32}, {28, F::Float32}, {32, F::Items}}}},
    {0xB2, "Light",            "    Light( ",                       LengthRule::Fixed,    44, 0, 0, Walks(M|C),   {{{2, F::UInt16}, {4, F::Float32}, {8, F::Float32}, {12, F::Float32}, {16, F::Int32}, {20, F::Float32}, {24, F::Float32}, {28, F::Byte}, {29, F::Byte}, {30, F::Byte}, {31, F::Byte}, {32, F::Float32}, {36, F::Float32}, {40, F::Float32}}}},
    {0xB3, "IfInF",            "    IfInF( :L",                     LengthRule::Fixed,    16, 0, 0, Walks(M|C),   {{{2, F::Disp32}, {6, F::Var}, {8, F::Float32}, {12, F::Float32}}}},
    {0xB5, "VertexList",       "    VertexList( ",                  LengthRule::Counted,   8, 2, 32, Walks(M), {{{2, F::Count}, {4, F::Int32}, {8, F::Items}}}},
    {0xB6, "MaterialList",     "    MaterialList( ",                LengthRule::Counted,   8, 2, 68, Walks(M), {{{2, F::Count}, {4, F::Int32}, {8, F::Items}}}},
    {0xB7, "TextureList",      "    TextureList( ",                 LengthRule::Counted,   8, 2, 80, Walks(M), {{{2, F::Count}, {4, F::Int32}, {8, F::Items}}}},
    {0xB8, "SetMaterial",      "    SetMaterial( ",                 LengthRule::Fixed,     6, 0, 0, Walks(M),     {{{2, F::Int16}, {4, F::Int16}}}},
    {0xB9, "DrawTriList",      "    DrawTriList( ",                 LengthRule::Counted,   8, 6, 2, Walks(M),     {{{2, F::Int16}, {4, F::Int16}, {6, F::Count}, {8, F::Items}}}},
    {0xBA, "DrawLineList",     "    DrawLineList( ",                LengthRule::Counted,   8, 6, 2, Walks(M),     {{{2, F::Int16}, {4, F::Int16}, {6, F::Count}, {8, F::Items}}}},
    {0xBC, "BGLVersion",       "    BGLVersion( ",                  LengthRule::Fixed,     6, 0, 0, Walks(M),     {{{2, F::Int32}}}},
    {0xBD, "EndVersion",       "    EndVersion",                    LengthRule::Fixed,     2, 0, 0, Walks(M),     {}},
};
// clang-format on

constexpr bool TableIsSorted() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].code >= kTable[i].code) return false;
    return true;
}
static_assert(TableIsSorted(), "instruction table must be in ascending code order");

constexpr const InstructionInfo* FindConst(std::uint16_t code) {
    for (const auto& row : kTable)
        if (row.code == code) return &row;
    return nullptr;
}
static_assert(FindConst(0x0D)->baseLength == 4);
static_assert(FindConst(0x46)->baseLength == 22);
static_assert(FindConst(0xAF)->baseLength == 50);
static_assert(FindConst(0xB7)->itemSize == 80);

// Direct lookup: index by code, built once from the table.
struct Index {
    std::array<std::int16_t, 256> row{};
    constexpr Index() {
        for (auto& r : row) r = -1;
        for (std::size_t i = 0; i < std::size(kTable); ++i) row[kTable[i].code] = static_cast<std::int16_t>(i);
    }
};
constexpr Index kIndex{};

// The entry code's walk: the codes it knows besides the data table words.
constexpr std::uint16_t kEntryCodes[] = {
    0x02, 0x05, 0x08, 0x0D, 0x0F, 0x10, 0x14, 0x18, 0x1A, 0x1D, 0x1E, 0x20, 0x22, 0x23, 0x24, 0x25,
    0x26, 0x29, 0x2A, 0x2D, 0x2E, 0x34, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3E, 0x40, 0x41, 0x43, 0x46,
    0x4A, 0x4D, 0x4E, 0x50, 0x51, 0x52, 0x5F, 0x63, 0x65, 0x66, 0x76, 0x7A, 0x7D, 0x7E, 0x81, 0x88,
    0x89, 0x8A, 0x8E, 0x93, 0x9E};

constexpr bool EntryFlagsMatchList() {
    for (const auto& row : kTable) {
        bool listed = false;
        for (auto c : kEntryCodes) listed = listed || c == row.code;
        if (listed != ((row.walks & WalkEntry) != 0)) return false;
    }
    return true;
}
static_assert(EntryFlagsMatchList(), "entry walk flags disagree with the entry code list");

constexpr std::string_view kSeparator =
    ";*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~*~";
static_assert(kSeparator.size() == 69);

}  // namespace

const InstructionInfo* FindInstruction(std::uint16_t code) {
    if (code > 0xFF) return nullptr;
    auto i = kIndex.row[code];
    return i < 0 ? nullptr : &kTable[static_cast<std::size_t>(i)];
}

std::span<const InstructionInfo> AllInstructions() { return kTable; }

std::string_view KeywordText(int code) {
    switch (code) {
        case 200: return kSeparator;
        case 0: return ";   Interpolation Data Table";
        case 1: return ";   Translation Data Table";
        case 3: return ";   Rotation Data Table";
        default: break;
    }
    if (code < 0 || code > 0xFF) return {};
    const auto* row = FindInstruction(static_cast<std::uint16_t>(code));
    return row ? row->prefix : std::string_view{};
}

bool IsWalkedCode(std::uint16_t code, bool inEntryCode) {
    if (code <= 0x03) return true;
    const auto* row = FindInstruction(code);
    if (!row) return false;
    return (row->walks & (inEntryCode ? WalkEntry : WalkMain)) != 0;
}

bool IsCheckerCode(std::uint16_t code) {
    const auto* row = FindInstruction(code);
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
    if (row->baseLength == 0) return std::nullopt;
    auto word = [&](std::size_t off) -> std::optional<std::uint16_t> {
        if (off + 2 > in.size()) return std::nullopt;
        return static_cast<std::uint16_t>(in[off] | (in[off + 1] << 8));
    };
    switch (row->rule) {
        case LengthRule::Fixed: return row->baseLength;
        case LengthRule::Counted: {
            auto n = word(row->countOffset);
            if (!n) return std::nullopt;
            return row->baseLength + static_cast<std::uint32_t>(row->itemSize) * *n;
        }
        case LengthRule::LengthField: {
            auto n = word(row->countOffset);
            if (!n) return std::nullopt;
            // CrashOctTree's field is a signed displacement; a negative or
            // too-small value cannot be a length.
            std::int32_t len = code == 0xB0 ? static_cast<std::int16_t>(*n) : *n;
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
        if (row.rule == LengthRule::Counted) most += static_cast<std::uint32_t>(row.itemSize) * 0xFFFFu;
        if (row.rule == LengthRule::LengthField) most = 0xFFFFu;
        longest = std::max(longest, most);
    }
    return longest;
}

std::string AssemblerKeyword(std::uint16_t code) {
    const auto* row = FindInstruction(code);
    if (!row) return {};
    if (!row->keyword.empty()) return std::string(row->keyword);
    if (row->prefix.empty()) return {};
    std::string_view p = row->prefix;
    auto start = p.find_first_not_of(' ');
    auto paren = p.find('(');
    std::string_view kw = p.substr(start, paren == std::string_view::npos ? std::string_view::npos : paren + 1 - start);
    std::string out(kw);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::uint32_t DataTableRowsLength(DataTableKind kind, std::uint32_t rows) {
    switch (kind) {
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
