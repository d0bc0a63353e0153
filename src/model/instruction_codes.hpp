// The names the instruction table gives: each instruction's operand form
// and its code.
#pragma once

#include <cstdint>

namespace quorvel {

// How an instruction's operands are written in the source dialect. The
// listing has one formatter per form and the assembler one parser per form;
// the fields a form shows are the row's, in order. The table checks at
// compile time that each row's fields are those its form shows.
enum class OperandForm : std::uint8_t {
    None,              // no text form (no length, or no keyword)
    Bare,              // the keyword alone: "    Return"
    Decimal,           // one value in decimal
    Marker,            // VFileMarker: one value, then the landing-light comment
    Transparency,      // one value and a comment; the second word is not shown
    HexVariable,       // one variable in hexadecimal: "0x6C"
    ColourPair,        // two bytes in hexadecimal
    RgbColour,         // c1 in hexadecimal, then c0, c2, c3
    Brightness,        // a percentage
    ThreeDecimals,     // x y z, or three values
    VariableAndValue,  // SetVar: variable (hex), value
    TwoVariables,      // both in hexadecimal
    LibraryObject,     // a value, then four hexadecimal words
    TwoDecimals,       // SetMaterial
    Version,           // BGLVersion: one hexadecimal value
    Label,             // a 16-bit displacement as its label
    LabelAngles,       // RotatedCall: label, three angles
    LabelVariable,     // label, variable (hex)
    LightBeamCall,     // label, variable, x y z
    LabelTwoDecimals,  // IfVSize, IfHSize: label, two values
    CrashStart,        // label, one value (hex)
    Label32,           // a 32-bit displacement: label, "[1]" or "[-1]"
    VarBaseOverride,   // as Label32; displacement 0 as raw data
    TransformCall,     // label, x y z, three angle and variable pairs
    VectorJump,        // label, "p", two angles from the vector, distance
    Interpolate,       // a table's label and three number and variable pairs
    Animate,           // a table's label, three integers, three reals
    SetScaleX,         // a label inside the block or "[n]", three values
    RefPoint,          // "nsi", label or "[n]", variable, v1, v2
    RefPt,             // the assembler's "refpt( abs|agl"
    IfVarRange,        // label, variable, low, high
    IfInF,             // label, variable, two reals
    IfVarAnd,          // label, variable, mask
    Points,            // first number, then one point per line
    VecPoints,         // first number, then points with normals
    Poly,              // "m", normal, distance, point numbers
    VecPoly,           // "m", six values, point numbers
    TexPoly,           // "m", normal, distance, textured vertices
    TexVecPoly,        // "m", six values, textured vertices
    Bitmap,            // the file name, four values
    LoadBitMap,        // value, flags, colour, the quoted file name
    Light,             // "p", type, position, values, colour, two angles
    TransformMat,      // position and the matrix ("m") or three angles ("a")
    CrashOctTree,      // raw data under a comment
    VertexList,        // the int32, then one vertex per line
    MaterialList,      // the int32, then each material on two lines
    TextureList,       // the int32, then one texture per line
    TriangleList,      // first vertex, three indices per line
    LineList,          // first vertex, every index on one line
};

// Whether the assembler reads a form as a statement of its own: RefPoint is
// read as "refpt( nsi" after preprocessing, CrashOctTree only as raw data.
constexpr bool FormIsAssembled(OperandForm form) {
    return form != OperandForm::None && form != OperandForm::RefPoint && form != OperandForm::CrashOctTree;
}

// Named instruction codes, for the code that singles out one instruction.
// Unscoped, so that a switch on a code word takes them as they are.
namespace op {
enum Code : std::uint16_t {
    // The inline data table words, met directly after a Jump; a 0x0000 word
    // as the code's last word ends the code.
    InterpolationTable = 0x00,
    TranslationTable = 0x01,
    RotationTable = 0x03,

    Nop = 0x02,
    StartSurface = 0x05,
    EndSurface = 0x08,
    Jump = 0x0D,
    MoveToPt = 0x0F,
    DrawToPt = 0x10,
    ShadedColor = 0x14,
    Bitmap = 0x18,
    Points = 0x1A,
    VecPoly = 0x1D,
    BitmapMode = 0x1E,
    TexPoly = 0x20,
    Return = 0x22,
    Call = 0x23,
    IfVarRange = 0x24,
    VectorJump = 0x25,
    SetVar = 0x26,
    VecPoints = 0x29,
    ShadedPoly = 0x2A,
    RGBSColor = 0x2D,
    RGBLColor = 0x2E,
    Brightness = 0x30,
    PerspectiveCall = 0x32,
    RotatedCall = 0x33,
    SetScaleX = 0x34,
    Dot = 0x37,
    ConcavePoly = 0x38,
    IfVarAnd = 0x39,
    RefPoint = 0x3A,
    PBHCall = 0x3B,
    Poly = 0x3E,
    ShadowPosInd = 0x40,
    ShadowCallVI = 0x41,
    LoadBitMap = 0x43,
    TransformCall = 0x46,
    LightBeamCall = 0x4A,
    Var2Low64k = 0x4D,
    Low64k2Var = 0x4E,
    CopyVar = 0x4F,
    ShadedColorAlt = 0x50,   // ShadedColor's second code, same keyword
    LineColor = 0x51,
    SurfaceColor = 0x52,
    IfVSize = 0x5F,
    TexVecPoly = 0x60,
    CallLibObj = 0x63,
    LoadSurfaceColor = 0x65,
    LoadShadedColor = 0x66,
    Unnamed67 = 0x67,
    TexPolyShading = 0x68,
    IfHSizeUnwalked = 0x6B,  // the keyword table's IfHSize, which no walk knows
    IfHSize = 0x6D,          // the code the assembler writes for "ifhsize("
    Perspective = 0x76,
    RefPt = 0x77,
    ShadedTexPoly = 0x7A,
    POverride = 0x7D,
    SetVar7E = 0x7E,
    Smoothing = 0x81,
    Jump32 = 0x88,
    VarBase = 0x89,
    Call32 = 0x8A,
    VFileMarker = 0x8E,
    Transparency = 0x8F,
    Specular = 0x93,
    CrashStart = 0x96,
    Interpolate = 0x9E,
    VarBaseOverride = 0x9F,
    Zbias = 0xAC,
    Animate = 0xAD,
    TransformEnd = 0xAE,
    TransformMat = 0xAF,
    CrashOctTree = 0xB0,
    Light = 0xB2,
    IfInF = 0xB3,
    VertexList = 0xB5,
    MaterialList = 0xB6,
    TextureList = 0xB7,
    SetMaterial = 0xB8,
    DrawTriList = 0xB9,
    DrawLineList = 0xBA,
    BGLVersion = 0xBC,
    EndVersion = 0xBD,
};
}  // namespace op

}  // namespace quorvel
