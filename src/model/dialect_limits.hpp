// Limits of the source dialect that both the listing writer and the
// assembler must respect: what the assembler accepts, the writer may print
// as statements; anything beyond goes out as raw words.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr std::int64_t kMaxPolygonVertices = 98;
// The first pass takes at most this many points in one statement; the
// second pass stops at the point number limits below.
inline constexpr std::int64_t kMaxPointsPerStatement = 499;     // Points(
inline constexpr std::int64_t kMaxVecPointsPerStatement = 1000; // VecPoints(
inline constexpr std::int64_t kPointsNumberLimit = 510;      // Points( point numbers
inline constexpr std::int64_t kVecPointsNumberLimit = 1011;  // VecPoints( point numbers
inline constexpr std::int64_t kMaxVertexEntries = 25001;     // VertexList( entries
inline constexpr std::int64_t kMaxMaterialEntries = 64;      // MaterialList( entries
inline constexpr std::int64_t kMaxTextureEntries = 64;       // TextureList( entries
inline constexpr std::int64_t kMaxTriIndices = 16384;        // DrawTriList( indices
inline constexpr std::int64_t kMaxLineIndices = 1024;        // DrawLineList( indices

}  // namespace quorvel
