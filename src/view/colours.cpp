/*
 * Turns two palette bytes into an RGBA colour. Indices below 16 come from a fixed table, and the
 * others get hues spread around the colour wheel at fixed saturation and value. Shade darkens a
 * colour, and HexColour writes it as "#" with hex digits for red, green and blue.
 */
#include "view/colours.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/text_format.hpp"

namespace quorvel {

namespace {

constexpr Rgba kNamed[16] = {
    {0, 0, 0, 255},       {64, 64, 64, 255},    {128, 128, 128, 255}, {192, 192, 192, 255},
    {255, 255, 255, 255}, {204, 32, 32, 255},   {40, 160, 60, 255},   {40, 70, 200, 255},
    {240, 140, 30, 255},  {245, 210, 40, 255},  {120, 80, 40, 255},   {210, 180, 130, 255},
    {160, 70, 40, 255},   {30, 90, 40, 255},    {120, 180, 230, 255}, {130, 60, 160, 255},
};

constexpr std::uint8_t kSelector = 0xE0;

Rgba FromHue(double hue) {
    // Saturation 0.55, value 0.85: clear colours that still shade visibly.
    const double v = 0.85, s = 0.55;
    // Hue in sixths of the circle: h lies in [0, 6), and its whole part picks the sector. Example:
    // index 16 gives 2200.128 degrees, 40.128 after fmod, so h is about 0.669, sector 0, and the
    // colour is about (217, 177, 98).
    double h = std::fmod(hue, 360.0) / 60.0;
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        // Sector 5, the last sixth of the circle.
        default: r = c, b = x; break;
    }
    auto byte = [&](double t) { return static_cast<std::uint8_t>(std::lround((t + m) * 255)); };
    return {byte(r), byte(g), byte(b), 255};
}

}  // namespace

Rgba PaletteColour(std::uint8_t c0, std::uint8_t c1) {
    // When c0 is at or above kSelector and c1 is below it, c1 is the index; otherwise c0 is.
    std::uint8_t index = (c0 >= kSelector && c1 < kSelector) ? c1 : c0;
    if (index < 16) return kNamed[index];
    return FromHue(index * 137.508);  // the golden angle keeps neighbours apart
}

Rgba Shade(Rgba c, double factor) {
    factor = std::clamp(factor, 0.0, 1.0);
    // The factor is clamped to [0, 1], so shading never brightens; alpha is kept. Example: (200,
    // 100, 50) at 0.5 gives (100, 50, 25).
    auto s = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * factor)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

std::string HexColour(Rgba c) {
    std::string text = "#";
    // Alpha is left out, and each channel is written as two digits.
    for (std::uint8_t v : {c.r, c.g, c.b}) AppendHexUpper(text, v, 2);
    return text;
}

}  // namespace quorvel
