// The rows of the instruction table, for the lookups that serve it
// (instruction_set.cpp) and the checks it passes at compile time
// (instruction_table_checks.cpp). Everything else reads it through
// instruction_set.hpp.
#pragma once

#include <string_view>

#include "model/instruction_set.hpp"

namespace quorvel::instruction_table {

using F = FieldType;
using Form = OperandForm;
// Every row carries M except 0x32, 0x4F, 0x67, 0x6B, 0x6D, 0x77 and 0x8E. Clearing this bit from a
// row makes IsWalkedCode false for that code outside the entry code, while FindInstruction,
// KeywordText and InstructionLength still serve the row, since none of them reads the walk bits.
constexpr auto M = WalkMain;
// E is missing from Brightness, RotatedCall, TexVecPoly, TexPolyShading, Transparency, CrashStart,
// VarBaseOverride, 0x67, the Walks(0) rows and every row from 0xAC up. VFileMarker is the one row
// the entry walk knows and the main walk does not; Interpolate is known to both of those walks but
// not to the checker.
constexpr auto E = WalkEntry;
// C is missing from CrashStart, Interpolate, CrashOctTree, the Walks(0) rows and every row from
// 0xB5 up. 0x67 carries only C, so IsCheckerCode accepts it while IsWalkedCode refuses it in both
// walks; the table words 0, 1 and 3 have no row, so the checker refuses them while IsWalkedCode
// accepts them.
constexpr auto C = WalkChecker;

// Turns an OR of the walk bits into the uint8 walks field; Walks(0) marks the rows no walk knows.
// The rows keep these conventions: field offsets count from the code word, so each first field
// sits at offset 2; in each Counted row the Count field sits at countOffset and the Items field
// starts at baseLength; in each Fixed row that lists fields, the last field ends exactly at
// baseLength (Bitmap's byte at 23 in 24 bytes). CrashOctTree's length field alone sets its size;
// its Count at 6 and its 8-byte nodes are not read by InstructionLength.
constexpr std::uint8_t Walks(int bits) { return static_cast<std::uint8_t>(bits); }

// clang-format off
inline constexpr InstructionInfo kInstructionTable[] = {
    // code                 name               prefix text                          form                     rule                 base cnt item walks          fields
    {op::Nop,               "Nop",              "    Nop",                           Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {op::StartSurface,      "StartSurface",     "    StartSurface",                  Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {op::EndSurface,        "EndSurface",       "    EndSurface",                    Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {op::Jump,              "Jump",             "    Jump( :L",                      Form::Label,             LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Disp16}}}},
    {op::MoveToPt,          "MoveToPt",         "    MoveToPt( ",                    Form::Decimal,           LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {op::DrawToPt,          "DrawToPt",         "    DrawToPt( ",                    Form::Decimal,           LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {op::ShadedColor,       "ShadedColor",      "    ShadedColor( ",                 Form::ColourPair,        LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {op::Bitmap,            "Bitmap",           "    Bitmap( ",                      Form::Bitmap,            LengthRule::Fixed,    24, 0, 0, Walks(M|E|C), {{{2, F::Int16}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Chars, 8}, {18, F::Chars, 4}, {22, F::Byte}, {23, F::Byte}}}},
    {op::Points,            "Points",           "    Points( ",                      Form::Points,            LengthRule::Counted,   6, 4, 6, Walks(M|E|C), {{{2, F::UInt16}, {4, F::Count}, {6, F::Items}}}},
    {op::VecPoly,           "VecPoly",          "    VecPoly( m ",                   Form::VecPoly,           LengthRule::Counted,  16, 2, 2, Walks(M|E|C), {{{2, F::Count}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Int16}, {12, F::Int16}, {14, F::Int16}, {16, F::Items}}}},
    {op::BitmapMode,        "BitmapMode",       "    BitmapMode( ",                  Form::Decimal,           LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {op::TexPoly,           "TexPoly",          "    TexPoly( m ",                   Form::TexPoly,           LengthRule::Counted,  14, 2, 6, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {op::Return,            "Return",           "    Return",                        Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {op::Call,              "Call",             "    Call( :L",                      Form::Label,             LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Disp16}}}},
    {op::IfVarRange,        "IfVarRange",       "    IfVarRange( :L",                Form::IfVarRange,        LengthRule::Fixed,    10, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}, {6, F::Int16}, {8, F::Int16}}}},
    {op::VectorJump,        "VectorJump",       "    VectorJump( :L",                Form::VectorJump,        LengthRule::Fixed,    14, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}}}},
    {op::SetVar,            "SetVar",           "    SetVar( ",                      Form::VariableAndValue,  LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::UInt16}}}},
    {op::VecPoints,         "VecPoints",        "    VecPoints( ",                   Form::VecPoints,         LengthRule::Counted,   6, 4, 12, Walks(M|E|C), {{{2, F::UInt16}, {4, F::Count}, {6, F::Items}}}},
    {op::ShadedPoly,        "ShadedPoly",       "    ShadedPoly( m ",                Form::Poly,              LengthRule::Counted,  14, 2, 2, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {op::RGBSColor,         "RGBSColor",        "    RGBSColor( ",                   Form::RgbColour,         LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}, {4, F::Byte}, {5, F::Byte}}}},
    {op::RGBLColor,         "RGBLColor",        "    RGBLColor( ",                   Form::RgbColour,         LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}, {4, F::Byte}, {5, F::Byte}}}},
    {op::Brightness,        "Brightness",       "    Brightness( ",                  Form::Brightness,        LengthRule::Fixed,     4, 0, 0, Walks(M|C),   {{{2, F::Unit16}}}},
    // The assembler's "perspectivecall(": a code the listing never meets.
    {op::PerspectiveCall,   "PerspectiveCall",  "",                                  Form::Label,             LengthRule::Fixed,     4, 0, 0, Walks(0),     {{{2, F::Disp16}}}, "perspectivecall("},
    {op::RotatedCall,       "RotatedCall",      "    RotatedCall( :L",               Form::LabelAngles,       LengthRule::Fixed,    10, 0, 0, Walks(M|C),   {{{2, F::Disp16}, {4, F::Angle}, {6, F::Angle}, {8, F::Angle}}}},
    {op::SetScaleX,         "SetScaleX",        "    SetScaleX( :",                  Form::SetScaleX,         LengthRule::Fixed,    10, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}, {8, F::UInt16}}}},
    {op::Dot,               "Dot",              "    Dot( ",                         Form::ThreeDecimals,     LengthRule::Fixed,     8, 0, 0, Walks(M|E|C), {{{2, F::Int16}, {4, F::Int16}, {6, F::Int16}}}},
    {op::ConcavePoly,       "ConcavePoly",      "    ConcavePoly",                   Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {op::IfVarAnd,          "IfVarAnd",         "    IfVarAnd( :L",                  Form::IfVarAnd,          LengthRule::Fixed,     8, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}, {6, F::UInt16}}}},
    {op::RefPoint,          "RefPoint",         "    RefPoint( nsi :",               Form::RefPoint,          LengthRule::Fixed,    12, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}, {8, F::Unshown}, {10, F::Var}}}},
    {op::PBHCall,           "PBHCall",          "    PBHCall( :L",                   Form::LabelVariable,     LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}}}},
    {op::Poly,              "Poly",             "    Poly( m ",                      Form::Poly,              LengthRule::Counted,  14, 2, 2, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {op::ShadowPosInd,      "ShadowPosInd",     "    ShadowPosInd( ",                Form::HexVariable,       LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Var}}}},
    {op::ShadowCallVI,      "ShadowCallVI",     "    ShadowCallVI( :L",              Form::LabelVariable,     LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}}}},
    {op::LoadBitMap,        "LoadBitMap",       "    LoadBitMap( ",                  Form::LoadBitMap,        LengthRule::LengthField, 12, 2, 0, Walks(M|E|C), {{{2, F::Length}, {4, F::UInt16}, {6, F::UInt16}, {8, F::Byte}, {9, F::Byte}, {10, F::Byte}, {11, F::Byte}, {12, F::Items}}}},
    {op::TransformCall,     "TransformCall",    "    TransformCall( :L",             Form::TransformCall,     LengthRule::Fixed,    22, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Angle}, {12, F::Var}, {14, F::Angle}, {16, F::Var}, {18, F::Angle}, {20, F::Var}}}},
    {op::LightBeamCall,     "LightBeamCall",    "    LightBeamCall( :L",             Form::LightBeamCall,     LengthRule::Fixed,    12, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::Var}, {6, F::Int16}, {8, F::Int16}, {10, F::Int16}}}},
    {op::Var2Low64k,        "Var2Low64k",       "    Var2Low64k( ",                  Form::TwoVariables,      LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::Var}}}},
    {op::Low64k2Var,        "Low64k2Var",       "    Low64k2Var( ",                  Form::TwoVariables,      LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::Var}}}},
    {op::CopyVar,           "CopyVar",          "    CopyVar( ",                     Form::None,              LengthRule::Fixed,     0, 0, 0, Walks(0),     {}},
    {op::ShadedColorAlt,    "ShadedColor",      "    ShadedColor( ",                 Form::ColourPair,        LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}, {}, false},
    {op::LineColor,         "LineColor",        "    LineColor( ",                   Form::ColourPair,        LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {op::SurfaceColor,      "SurfaceColor",     "    SurfaceColor( ",                Form::ColourPair,        LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Byte}, {3, F::Byte}}}},
    {op::IfVSize,           "IfVSize",          "    IfVSize( :L",                   Form::LabelTwoDecimals,  LengthRule::Fixed,     8, 0, 0, Walks(M|E|C), {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}}}},
    {op::TexVecPoly,        "TexVecPoly",       "    TexVecPoly( m ",                Form::TexVecPoly,        LengthRule::Counted,  16, 2, 6, Walks(M|C),   {{{2, F::Count}, {4, F::Int16}, {6, F::Int16}, {8, F::Int16}, {10, F::Int16}, {12, F::Int16}, {14, F::Int16}, {16, F::Items}}}},
    {op::CallLibObj,        "CallLibObj",       "    CallLibObj( ",                  Form::LibraryObject,     LengthRule::Fixed,    20, 0, 0, Walks(M|E|C), {{{2, F::UInt16}, {4, F::Int32}, {8, F::Int32}, {12, F::Int32}, {16, F::Int32}}}},
    {op::LoadSurfaceColor,  "LoadSurfaceColor", "    LoadSurfaceColor( ",            Form::HexVariable,       LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Var}}}},
    {op::LoadShadedColor,   "LoadShadedColor",  "    LoadShadedColor( ",             Form::HexVariable,       LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Var}}}},
    // 0x67 has no name; only the checker's walk steps over it.
    {op::Unnamed67,         "",                 "",                                  Form::None,              LengthRule::Fixed,     4, 0, 0, Walks(C),     {}},
    {op::TexPolyShading,    "TexPolyShading",   "    TexPolyShading( ",              Form::ThreeDecimals,     LengthRule::Fixed,     8, 0, 0, Walks(M|C),   {{{2, F::Int16}, {4, F::Int16}, {6, F::Int16}}}},
    // The listing's keyword table names IfHSize under 0x6B, which no walk
    // knows; the assembler writes "ifhsize(" as 0x6D.
    {op::IfHSizeUnwalked,   "IfHSize",          "    IfHSize( :L",                   Form::None,              LengthRule::Fixed,     0, 0, 0, Walks(0),     {}},
    {op::IfHSize,           "IfHSize",          "",                                  Form::LabelTwoDecimals,  LengthRule::Fixed,     8, 0, 0, Walks(0),     {{{2, F::Disp16}, {4, F::UInt16}, {6, F::UInt16}}}, "ifhsize("},
    {op::Perspective,       "Perspective",      "    Perspective",                   Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    // The assembler's "refpt( abs" and "refpt( agl": position, scale,
    // latitude and longitude fields that only its encoder knows the form of.
    {op::RefPt,             "RefPt",            "",                                  Form::RefPt,             LengthRule::Fixed,    32, 0, 0, Walks(0),     {{{2, F::Disp16}, {4, F::Int16}, {6, F::Int16}, {8, F::Unshown}, {10, F::Int32}, {14, F::Chars, 6}, {20, F::Unshown}, {22, F::Int32}, {26, F::Chars, 6}}}, "refpt("},
    {op::ShadedTexPoly,     "ShadedTexPoly",    "    ShadedTexPoly( m ",             Form::TexPoly,           LengthRule::Counted,  14, 2, 6, Walks(M|E|C), {{{2, F::Count}, {4, F::Unit16}, {6, F::Unit16}, {8, F::Unit16}, {10, F::Unit32}, {14, F::Items}}}},
    {op::POverride,         "POverride",        "    POverride",                     Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|E|C), {}},
    {op::SetVar7E,          "SetVar7E",         "    SetVar7E( ",                    Form::VariableAndValue,  LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Var}, {4, F::UInt16}}}},
    {op::Smoothing,         "Smoothing",        "    Smoothing( ",                   Form::Decimal,           LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::Int16}}}},
    {op::Jump32,            "Jump32",           "    Jump32( :",                     Form::Label32,           LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp32}}}},
    {op::VarBase,           "VarBase",          "    VarBase( :",                    Form::Label32,           LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp32}}}},
    {op::Call32,            "Call32",           "    Call32( :",                     Form::Label32,           LengthRule::Fixed,     6, 0, 0, Walks(M|E|C), {{{2, F::Disp32}}}},
    {op::VFileMarker,       "VFileMarker",      "    VFileMarker( ",                 Form::Marker,            LengthRule::Fixed,     4, 0, 0, Walks(E|C),   {{{2, F::UInt16}}}},
    {op::Transparency,      "Transparency",     "    Transparency( ",                Form::Transparency,      LengthRule::Fixed,     6, 0, 0, Walks(M|C),   {{{2, F::UInt16}, {4, F::Unshown}}}},
    {op::Specular,          "Specular",         "    Specular( ",                    Form::Decimal,           LengthRule::Fixed,     4, 0, 0, Walks(M|E|C), {{{2, F::UInt16}}}},
    {op::CrashStart,        "CrashStart",       "    CrashStart( :",                 Form::CrashStart,        LengthRule::Fixed,     6, 0, 0, Walks(M),     {{{2, F::Disp16}, {4, F::UInt16}}}},
    {op::Interpolate,       "Interpolate",      "    Interpolate( :",                Form::Interpolate,       LengthRule::Fixed,    20, 0, 0, Walks(M|E),   {{{2, F::Disp32}, {6, F::Var}, {8, F::Int32}, {12, F::Var}, {14, F::Int32}, {18, F::Var}}}},
    {op::VarBaseOverride,   "VarBaseOverride",  "    VarBaseOverride( :",            Form::VarBaseOverride,   LengthRule::Fixed,     6, 0, 0, Walks(M|C),   {{{2, F::Disp32}}}},
    {op::Zbias,             "Zbias",            "    Zbias( ",                       Form::Decimal,           LengthRule::Fixed,     4, 0, 0, Walks(M|C),   {{{2, F::UInt16}}}},
    {op::Animate,           "Animate",          "    Animate( :",                    Form::Animate,           LengthRule::Fixed,    30, 0, 0, Walks(M|C),   {{{2, F::Disp32}, {6, F::Int32}, {10, F::Int32}, {14, F::Int32}, {18, F::Float32}, {22, F::Float32}, {26, F::Float32}}}},
    {op::TransformEnd,      "TransformEnd",     "    TransformEnd",                  Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M|C),   {}},
    {op::TransformMat,      "Transform_Mat",    "    Transform_Mat( ",               Form::TransformMat,      LengthRule::Fixed,    50, 0, 0, Walks(M|C),   {{{2, F::Float32}, {6, F::Float32}, {10, F::Float32}, {14, F::Float32}, {18, F::Float32}, {22, F::Float32}, {26, F::Float32}, {30, F::Float32}, {34, F::Float32}, {38, F::Float32}, {42, F::Float32}, {46, F::Float32}}}},
    {op::CrashOctTree,      "CrashOctTree",     "    CrashOctTree( ",                Form::CrashOctTree,      LengthRule::LengthField, 48, 2, 8, Walks(M), {{{2, F::Length}, {4, F::Int16}, {6, F::Count}, {8, F::Float32}, {12, F::Float32}, {16, F::Float32}, {20, F::Float32}, {24, F::Float32}, {28, F::Float32}, {32, F::Items}}}},
    {op::Light,             "Light",            "    Light( ",                       Form::Light,             LengthRule::Fixed,    44, 0, 0, Walks(M|C),   {{{2, F::UInt16}, {4, F::Float32}, {8, F::Float32}, {12, F::Float32}, {16, F::Int32}, {20, F::Float32}, {24, F::Float32}, {28, F::Byte}, {29, F::Byte}, {30, F::Byte}, {31, F::Byte}, {32, F::Float32}, {36, F::Float32}, {40, F::Float32}}}},
    {op::IfInF,             "IfInF",            "    IfInF( :L",                     Form::IfInF,             LengthRule::Fixed,    16, 0, 0, Walks(M|C),   {{{2, F::Disp32}, {6, F::Var}, {8, F::Float32}, {12, F::Float32}}}},
    {op::VertexList,        "VertexList",       "    VertexList( ",                  Form::VertexList,        LengthRule::Counted,   8, 2, 32, Walks(M), {{{2, F::Count}, {4, F::Int32}, {8, F::Items}}}},
    {op::MaterialList,      "MaterialList",     "    MaterialList( ",                Form::MaterialList,      LengthRule::Counted,   8, 2, 68, Walks(M), {{{2, F::Count}, {4, F::Int32}, {8, F::Items}}}},
    {op::TextureList,       "TextureList",      "    TextureList( ",                 Form::TextureList,       LengthRule::Counted,   8, 2, 80, Walks(M), {{{2, F::Count}, {4, F::Int32}, {8, F::Items}}}},
    {op::SetMaterial,       "SetMaterial",      "    SetMaterial( ",                 Form::TwoDecimals,       LengthRule::Fixed,     6, 0, 0, Walks(M),     {{{2, F::Int16}, {4, F::Int16}}}},
    {op::DrawTriList,       "DrawTriList",      "    DrawTriList( ",                 Form::TriangleList,      LengthRule::Counted,   8, 6, 2, Walks(M),     {{{2, F::Int16}, {4, F::Int16}, {6, F::Count}, {8, F::Items}}}},
    {op::DrawLineList,      "DrawLineList",     "    DrawLineList( ",                Form::LineList,          LengthRule::Counted,   8, 6, 2, Walks(M),     {{{2, F::Int16}, {4, F::Int16}, {6, F::Count}, {8, F::Items}}}},
    {op::BGLVersion,        "BGLVersion",       "    BGLVersion( ",                  Form::Version,           LengthRule::Fixed,     6, 0, 0, Walks(M),     {{{2, F::Int32}}}},
    {op::EndVersion,        "EndVersion",       "    EndVersion",                    Form::Bare,              LengthRule::Fixed,     2, 0, 0, Walks(M),     {}},
};
// clang-format on

// The keyword of the assembler dialect as written (the case is the
// listing's): the row's own keyword, or the prefix text without its
// indentation, up to and including "(".
constexpr std::string_view KeywordOf(const InstructionInfo& row) {
    // Rows only the assembler writes (0x32, 0x6D and 0x77) carry their own keyword and an empty
    // prefix, so the derivation below would give nothing for them. Every returned view points into
    // the table's string literals and stays valid for the whole program.
    if (!row.keyword.empty()) return row.keyword;
    std::string_view p = row.prefix;
    // Skips the listing's indentation, four spaces in each row that has a prefix text.
    auto start = p.find_first_not_of(' ');
    // An empty or all-space prefix has no keyword; 0x67, with neither prefix nor keyword of its
    // own, ends here with an empty view.
    if (start == std::string_view::npos) return {};
    // The search may start at 0: every character before start is a space, so the first "(" found
    // is at or after start. A prefix without "(" is a bare keyword such as "    Return" or "
    // Perspective".
    auto paren = p.find('(');
    // The count paren + 1 - start keeps the "(": for "    Jump( :L", start 4 and paren 8 give 5
    // characters, "Jump(". Text after the parenthesis, such as RefPoint's " nsi :" or Poly's " m
    // ", is dropped, so both ShadedColor rows, 0x14 and 0x50, give the same "ShadedColor(", the
    // case ownsKeyword = false marks on 0x50. With no "(", npos as the count keeps the rest of the
    // prefix.
    return p.substr(start, paren == std::string_view::npos ? std::string_view::npos : paren + 1 - start);
}

// Lowers ASCII capitals only and leaves every other character as it is, so "Transform_Mat("
// becomes "transform_mat(" with its "_" and "(" untouched. Being constexpr, it can run during
// constant evaluation, which std::tolower, not constexpr and dependent on the current locale,
// cannot.
constexpr char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace quorvel::instruction_table
