// The colours of the drawing: the view's palette for the two-byte colour
// instructions, and the four-byte colours whose bytes hold red, green and
// blue beside a selector byte.
#pragma once

#include <cstdint>
#include <string>

#include "view/drawing.hpp"

namespace quorvel {

// ShadedColor, LineColor, SurfaceColor: one byte is the palette selector
// (0xE0 and above, 0xF0 for the common palette) and the other the index;
// when neither or both look like a selector, c0 is the index. Indices 0 to
// 15 are the classic named colours (black, greys, white, red, green, blue,
// orange, yellow, brown, tan, rust, dark green, light blue, purple); the
// others are spread over the hue circle so that different indices stay apart.
Rgba PaletteColour(std::uint8_t c0, std::uint8_t c1);

// A colour darkened by a factor from 0 to 1 (alpha kept).
Rgba Shade(Rgba c, double factor);

// "#RRGGBB".
std::string HexColour(Rgba c);

}  // namespace quorvel
