// The second pass's encoders, one per operand form. Each writes the
// instruction of one statement to state.output, in field order, and returns
// non-zero when the statement is accepted (locationCounter advanced by the
// instruction's length) or 0 when it is rejected (errorCode set).
#pragma once

#include "library/assembler/assembly_state.hpp"
#include "library/assembler/statement_table.hpp"

namespace quorvel::library {

// Operands that map one to one onto fields (labels, variables, integers,
// angles, reals).
int EncodeFields(AssemblyState& state, const StatementRule& rule);
// The same, then a ")" that must follow (anything else is rejected).
int EncodeCrashStart(AssemblyState& state, const StatementRule& rule);

// Colours and brightness.
int EncodeColourPair(AssemblyState& state, const StatementRule& rule);
int EncodeRgbColour(AssemblyState& state, const StatementRule& rule);
int EncodeBrightness(AssemblyState& state, const StatementRule& rule);

// Point lists and polygons.
int EncodePoints(AssemblyState& state, const StatementRule& rule);
int EncodeVecPoints(AssemblyState& state, const StatementRule& rule);
int EncodePolygon(AssemblyState& state, const StatementRule& rule);

// The version-blocked lists.
int EncodeVertexList(AssemblyState& state, const StatementRule& rule);
int EncodeMaterialList(AssemblyState& state, const StatementRule& rule);
int EncodeTextureList(AssemblyState& state, const StatementRule& rule);
int EncodeIndexList(AssemblyState& state, const StatementRule& rule);

// Raw data, data tables and library objects.
int EncodeRawData(AssemblyState& state, const StatementRule& rule);
int EncodeDataTable(AssemblyState& state, const StatementRule& rule);
int EncodeLibraryObject(AssemblyState& state, const StatementRule& rule);

// Scenery header, area and reference points.
int EncodeHeader(AssemblyState& state, const StatementRule& rule);
int EncodeLatRange(AssemblyState& state, const StatementRule& rule);
int EncodeArea(AssemblyState& state, const StatementRule& rule);
int EncodeRefPt(AssemblyState& state, const StatementRule& rule);

// The angle forms: lights, vector jumps, transformation matrices.
int EncodeLight(AssemblyState& state, const StatementRule& rule);
int EncodeVectorJump(AssemblyState& state, const StatementRule& rule);
int EncodeTransformMat(AssemblyState& state, const StatementRule& rule);

// Textures.
int EncodeBitmap(AssemblyState& state, const StatementRule& rule);
int EncodeLoadBitmap(AssemblyState& state, const StatementRule& rule);

}  // namespace quorvel::library
