// Second pass: encodes every statement into the output bytes.
#include "library/assembler/Bgl2ndPass.hpp"

#include "library/assembler/encode_support.hpp"
#include "library/assembler/encoders.hpp"
#include "library/assembler/statement_table.hpp"

namespace quorvel::library {

namespace {

// The second pass's reading of each operand form.
int EncodeInstruction(AssemblyState& state, const StatementRule& rule) {
    using F = OperandForm;
    // CrashStart is the one field-by-field form with its own encoder. Every other field-by-field
    // form goes through EncodeFields before the switch, so the default case never sees them.
    if (ReadsFieldByField(rule.form))
        return rule.form == F::CrashStart ? EncodeCrashStart(state, rule) : EncodeFields(state, rule);
    switch (rule.form) {
        case F::Bare:
            // A bare statement writes only its 16-bit code. Its length is the rule's fixed length,
            // matching what the first pass added.
            PutU16(state, rule.code);
            return Accepted(state, FixedLength(rule));
        case F::ColourPair: return EncodeColourPair(state, rule);
        case F::RgbColour: return EncodeRgbColour(state, rule);
        case F::Brightness: return EncodeBrightness(state, rule);
        case F::LibraryObject: return EncodeLibraryObject(state, rule);
        case F::RefPt: return EncodeRefPt(state, rule);
        case F::Light: return EncodeLight(state, rule);
        case F::VectorJump: return EncodeVectorJump(state, rule);
        case F::TransformMat: return EncodeTransformMat(state, rule);
        case F::Poly:
        case F::TexPoly:
        case F::VecPoly:
        // The four polygon forms share one encoder, which works from the rule it is given.
        case F::TexVecPoly: return EncodePolygon(state, rule);
        case F::Points: return EncodePoints(state, rule);
        case F::VecPoints: return EncodeVecPoints(state, rule);
        case F::TriangleList:
        case F::LineList: return EncodeIndexList(state, rule);
        case F::VertexList: return EncodeVertexList(state, rule);
        case F::MaterialList: return EncodeMaterialList(state, rule);
        case F::TextureList: return EncodeTextureList(state, rule);
        case F::Bitmap: return EncodeBitmap(state, rule);
        case F::LoadBitMap: return EncodeLoadBitmap(state, rule);
        default: break;  // the forms read field by field, and those that are no statement
    }
    // Failing with 0 leaves errorCode at 0, which reads as "Unknown Command".
    return Fail(state, 0);
}

int Encode(AssemblyState& state, const StatementRule& rule) {
    using K = StatementKind;
    switch (rule.kind) {
        case K::Instruction: return EncodeInstruction(state, rule);
        case K::EndArea:
            // The zero word is 2 bytes, matching the 2 bytes the first pass added after recording
            // areaLength.
            PutU16(state, 0x0000);  // the end word; its offset is areaLength
            return Accepted(state, 2);
        // A comment is accepted without writing any bytes.
        case K::Comment: return 1;
        case K::Header: return EncodeHeader(state, rule);
        case K::LatRange: return EncodeLatRange(state, rule);
        case K::Area: return EncodeArea(state, rule);
        case K::RawBytes:
        case K::RawWords:
        case K::RawHexWords:
        case K::RawReals: return EncodeRawData(state, rule);
        case K::InterpolateData:
        case K::AnimTransData:
        case K::AnimRotateData: return EncodeDataTable(state, rule);
    }
    return Fail(state, 0);
}

}  // namespace

int SecondPassStatement(AssemblyState& state, char firstChar, std::string_view keyword) {
    // The code is cleared first, so a keyword missing from the table returns 0 with code 0, which
    // reads as "Unknown Command".
    state.errorCode = 0;
    // Labels and comments produce no bytes. Labels were recorded by the first pass.
    if (firstChar == ':' || firstChar == ';') return 1;
    const StatementRule* rule = FindStatement(keyword);
    if (!rule) return 0;
    return Encode(state, *rule);
}

}  // namespace quorvel::library
