/*
 * Maps a layout number to its display text, its maximum-length text, a flag for that text and its
 * maximum data length; a number past the table falls back to the empty entry 0.
 */
#include "input/mdl_format.hpp"

namespace quorvel {

namespace {
// Indexed by layout number, so row k must hold format k; the offset fields left out of each row
// are zero.
constexpr LayoutInfo kLayouts[] = {
    {0, "", "", false, 0},
    {1, "aafconv FSFW95 Converter format File", "not specified.", false, 0},
    {2, "aafconv98 FS98 or FS2000 Converter format File", "65,524 bytes", false, 0xFFF4},
    {3, "Aircraft Animator v1.1 File", "131,055 bytes", false, 0x1FFEF},
    {4, "FS98 default or FSD File", "variable - Updating is feasible if length is less than 131,055 bytes", false, 0},
    {5, "FS2000 default File", "variable - Updating not permitted", true, 0},
    {6, "Short FSDS File for FS2000", "131,055 bytes", false, 0x1FFEF},
    {7, "Long FSDS File for FS2000", "1,048,559 bytes", false, 0xFFFEF},
    {8, "CFS default File", "variable - Updating not permitted", true, 0},
    {9, "Customized aafconv98 Format", "65,524 bytes", false, 0xFFF4},
    {10, "CFS2 default File", "variable - Updating not permitted", true, 0},
    {11, "FS2002 MakeMDL + Gmax File", "variable - Updating may be possible", false, 0xFFFEF},
};
}  // namespace

// E.g. format 12 or higher returns row 0.
const LayoutInfo& LayoutOf(MdlFormat format) {
    return format < std::size(kLayouts) ? kLayouts[format] : kLayouts[0];
}

}  // namespace quorvel
