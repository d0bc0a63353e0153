// An SVG drawing of what a model draws: one orthographic view or an
// isometric one, or all four on one sheet, with the parts (named by their
// labels, as the structure table of a listing names them) as a legend.
#pragma once

#include <optional>
#include <string>

#include "view/drawing.hpp"
#include "view/projection.hpp"

namespace quorvel {

enum class ViewSide : std::uint8_t { Front, Side, Top, Iso };

// "front", "side", "top", "iso".
std::optional<ViewSide> ParseViewSide(std::string_view text);
Camera CameraFor(ViewSide side);

struct SvgOptions {
    std::optional<ViewSide> only;  // empty: the three orthographic views and the isometric one
    Shading shading = Shading::ByNormal;
    std::string title;             // shown above the views
};

std::string DrawingToSvg(const Drawing& d, const SvgOptions& options);

}  // namespace quorvel
