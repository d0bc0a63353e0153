// The instruction formatters of each kind, called by FormatInstruction.
// Those returning bool return false when their text would not give the
// instruction's bytes back; the caller then writes it as raw words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "listing/instruction_decode.hpp"
#include "listing/listing_context.hpp"

namespace quorvel::listing_format {

// Points and polygons (format_geometry.cpp).
bool Points(std::string& out, const DecodedInstruction& d, int values, std::string_view close, std::int64_t limit);
bool Poly(std::string& out, const DecodedInstruction& d, const ListingContext& c);
void VecPoly(std::string& out, const DecodedInstruction& d);
bool TexPoly(std::string& out, const DecodedInstruction& d, const ListingContext& c);
void TexVecPoly(std::string& out, const DecodedInstruction& d);

// Bitmaps and texture lists (format_textures.cpp).
bool Bitmap(std::string& out, const DecodedInstruction& d);
bool LoadBitMap(std::string& out, const DecodedInstruction& d);
bool TextureList(std::string& out, const DecodedInstruction& d);

// Vertex, material and index lists (format_fs2000_lists.cpp).
bool VertexList(std::string& out, const DecodedInstruction& d);
bool MaterialList(std::string& out, const DecodedInstruction& d);
bool DrawTriList(std::string& out, const DecodedInstruction& d);
bool DrawLineList(std::string& out, const DecodedInstruction& d);

// Light, matrices, conditions and animation (format_transforms.cpp).
bool Light(std::string& out, const DecodedInstruction& d);
bool TransformMat(std::string& out, const DecodedInstruction& d, const ListingContext& c);
void IfVarRange(std::string& out, const DecodedInstruction& d, const ListingContext& c);
bool IfInF(std::string& out, const DecodedInstruction& d, const ListingContext& c);
void Interpolate(std::string& out, const DecodedInstruction& d, const ListingContext& c);
bool Animate(std::string& out, const DecodedInstruction& d, const ListingContext& c);
void TransformCall(std::string& out, const DecodedInstruction& d, const ListingContext& c);
void VectorJump(std::string& out, const DecodedInstruction& d, const ListingContext& c);

}  // namespace quorvel::listing_format
