// Texture file names: read out of the instructions that name them, and
// kept in the order the texture list boxes show them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"

namespace quorvel {

inline constexpr std::string_view kStandardTextureHeading = " Std. Texture Files";
inline constexpr std::string_view kBitmapTextureHeading = " LoadBitmap( ) Texture Files";

// The name of a Bitmap (0x18) instruction: its 8 name characters trimmed
// of blanks and zero bytes, then its extension, in lower case.
std::string BitmapTextureName(Bytes instruction);

// The name of a LoadBitMap (0x43): the bytes after its 12-byte head, zero
// bytes left out, case kept.
std::string LoadBitMapTextureName(Bytes instruction);

// The names of a TextureList (0xB7), one per 80-byte entry, in entry order.
std::vector<std::string> TextureListTextureNames(Bytes instruction);

// Inserts a name after the heading of a texture list, keeping the names in
// order without regard to case. False when the list is full.
bool InsertTextureName(std::vector<std::string>& list, const std::string& name);

}  // namespace quorvel
