// Second pass: encodes every statement into the output bytes.
#include "library/assembler/Bgl2ndPass.hpp"

#include "library/assembler/encode_support.hpp"
#include "library/assembler/encoders.hpp"
#include "library/assembler/statement_table.hpp"

namespace quorvel::library {

namespace {

int Encode(AssemblyState& state, const StatementRule& rule) {
    using F = StatementForm;
    switch (rule.form) {
        case F::NoOperands:
            PutU16(state, rule.code);
            return Accepted(state, FixedLength(rule));
        case F::EndArea:
            PutU16(state, 0x0000);  // the end word; its offset is areaLength
            return Accepted(state, 2);
        case F::Comment: return 1;
        case F::Fields: return EncodeFields(state, rule);
        case F::ColourPair: return EncodeColourPair(state, rule);
        case F::RgbColour: return EncodeRgbColour(state, rule);
        case F::Brightness: return EncodeBrightness(state, rule);
        case F::LibraryObject: return EncodeLibraryObject(state, rule);
        case F::Header: return EncodeHeader(state, rule);
        case F::LatRange: return EncodeLatRange(state, rule);
        case F::Area: return EncodeArea(state, rule);
        case F::RefPt: return EncodeRefPt(state, rule);
        case F::Light: return EncodeLight(state, rule);
        case F::VectorJump: return EncodeVectorJump(state, rule);
        case F::TransformMat: return EncodeTransformMat(state, rule);
        case F::Poly:
        case F::TexPoly:
        case F::VecPoly:
        case F::TexVecPoly: return EncodePolygon(state, rule);
        case F::Points: return EncodePoints(state, rule);
        case F::VecPoints: return EncodeVecPoints(state, rule);
        case F::IndexList: return EncodeIndexList(state, rule);
        case F::VertexList: return EncodeVertexList(state, rule);
        case F::MaterialList: return EncodeMaterialList(state, rule);
        case F::TextureList: return EncodeTextureList(state, rule);
        case F::Bitmap: return EncodeBitmap(state, rule);
        case F::LoadBitmap: return EncodeLoadBitmap(state, rule);
        case F::RawBytes:
        case F::RawWords:
        case F::RawHexWords:
        case F::RawReals: return EncodeRawData(state, rule);
        case F::InterpolateData:
        case F::AnimTransData:
        case F::AnimRotateData: return EncodeDataTable(state, rule);
    }
    return Fail(state, 0);
}

}  // namespace

int SecondPassStatement(AssemblyState& state, char firstChar, std::string_view keyword) {
    state.errorCode = 0;
    if (firstChar == ':' || firstChar == ';') return 1;
    const StatementRule* rule = FindStatement(keyword);
    if (!rule) return 0;
    return Encode(state, *rule);
}

}  // namespace quorvel::library
