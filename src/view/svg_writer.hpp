// An SVG drawing of what a model draws: one orthographic view or an
// isometric one, or all four on one sheet, with the parts (named by their
// labels, as the structure table of a listing names them) as a legend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "listing/source_listing.hpp"
#include "view/drawing.hpp"
#include "view/projection.hpp"

namespace quorvel {

enum class ViewSide : std::uint8_t { Front, Side, Top, Iso };

// "front", "side", "top", "iso".
std::optional<ViewSide> ParseViewSide(std::string_view text);
Camera CameraFor(ViewSide side);

// What one sheet may hold: past this many bytes of drawn elements, each view
// keeps its largest faces and longest lines, and the sheet says so.
inline constexpr std::size_t kSheetBudget = 4 * 1024 * 1024;

struct SvgOptions {
    std::optional<ViewSide> only;  // empty: the three orthographic views and the isometric one
    Shading shading = Shading::ByNormal;
    std::string title;             // shown above the views; any bytes (not UTF-8 ones are replaced)
    std::size_t budget = kSheetBudget;
    // The listing's lines of the instructions, in ascending offset, for the
    // faces' titles; empty: faces are titled by their instruction's offset.
    std::vector<ListingLine> listing;
};

// The title a face shows when the pointer rests on it: its part's label and
// the listing's line of the instruction that drew it ("part :L0010AC,
// listing line 123"), or the instruction's offset label where the listing
// has no line for it.
std::string FaceTitle(const Drawing& d, const DrawnPolygon& polygon, const std::vector<ListingLine>& listing);

// Text as XML character data: the markup characters escaped, bytes that are
// not UTF-8 (and control characters XML does not allow) replaced by U+FFFD.
std::string XmlText(std::string_view text);

std::string DrawingToSvg(const Drawing& d, const SvgOptions& options);

}  // namespace quorvel
