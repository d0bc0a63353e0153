#include "model/instruction_set.hpp"

#include <algorithm>

#include "model/operand_values.hpp"

namespace quorvel {

namespace {

using F = FieldType;
using Form = OperandForm;
constexpr auto M = WalkMain;
constexpr auto E = WalkEntry;
constexpr auto C = WalkChecker;

constexpr std::uint8_t Walks(int bits) { return static_cast<std::uint8_t>(bits); }

// clang-format off
constexpr InstructionInfo kTable[] = {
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

// The table checks itself.

constexpr bool CodesAscend() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].code >= kTable[i].code) return false;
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

// The keyword of the assembler dialect as written (the case is the
// listing's): the row's own keyword, or the prefix text without its
// indentation, up to and including "(".
constexpr std::string_view KeywordOf(const InstructionInfo& row) {
    if (!row.keyword.empty()) return row.keyword;
    std::string_view p = row.prefix;
    auto start = p.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    auto paren = p.find('(');
    return p.substr(start, paren == std::string_view::npos ? std::string_view::npos : paren + 1 - start);
}

constexpr char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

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
    for (const auto& other : kTable) {
        if (&other == &row || !SameKeyword(KeywordOf(row), KeywordOf(other))) continue;
        if (IsStatement(row) && IsStatement(other)) return false;
        if (!row.ownsKeyword && IsStatement(other) && (other.form != row.form || other.baseLength != row.baseLength))
            return false;
    }
    if (row.ownsKeyword) return true;
    for (const auto& other : kTable)
        if (IsStatement(other) && SameKeyword(KeywordOf(row), KeywordOf(other))) return true;
    return false;
}

constexpr bool EveryRow(bool (*check)(const InstructionInfo&)) {
    for (const auto& row : kTable)
        if (!check(row)) return false;
    return true;
}
static_assert(EveryRow(FieldsMatchForm), "instruction table: a row's fields are not those its form shows");
static_assert(EveryRow(LengthsAgreeWithFields), "instruction table: a row's fields and length rule disagree");
static_assert(EveryRow(FormNamesTheText), "instruction table: a row with a length and keyword needs a form, and only such a row");
static_assert(EveryRow(KeywordsAreUnique), "instruction table: two statements share a keyword");

constexpr const InstructionInfo* FindConst(std::uint16_t code) {
    for (const auto& row : kTable)
        if (row.code == code) return &row;
    return nullptr;
}
static_assert(FindConst(op::Jump)->baseLength == 4);
static_assert(FindConst(op::TransformCall)->baseLength == 22);
static_assert(FindConst(op::TransformMat)->baseLength == 50);
static_assert(FindConst(op::TextureList)->itemSize == 80);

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
    if (code <= op::RotationTable) return true;  // the data table words and Nop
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
            std::int32_t len = code == op::CrashOctTree ? static_cast<std::int16_t>(*n) : *n;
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
    std::string out(KeywordOf(*row));
    for (auto& ch : out) ch = Lower(ch);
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
