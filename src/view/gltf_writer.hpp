// A glTF 2.0 scene of what a model draws, with the animation its code makes:
// the drawing at the standing state, and for each animated variable the
// drawing at a few of its values, played one after the other. One JSON file
// with its buffer embedded (base64), so that it travels alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view/drawing.hpp"

namespace quorvel {

// One variable's animation: its value at each frame, one second apart.
struct VariableAnimation {
    std::string name;                  // "#wheels"
    std::uint16_t variable = 0;
    std::vector<std::int32_t> values;
};

// The drawing at one frame of one animation (drawn when it is wanted, so
// that only one frame is held at a time).
using FrameDrawer = std::function<Drawing(const VariableAnimation& animation, std::size_t frame)>;

struct GltfScene {
    std::string json;
    std::int64_t vertices = 0;  // written, over all frames
    bool cut = false;           // frames left out to stay within the bound
    std::vector<std::string> animated;  // the variables whose frames change the drawing
};

// Each part (each visit of it) is a node. A part that a frame draws
// differently (moved, or not at all) is hidden for that frame and its
// frame's version shown in its place: nodes are shown and hidden by their
// scale (1 or 0) with step interpolation, which every reader that plays
// glTF animations plays. Axes: y up, the nose towards +z, x to port (the
// model's x changes sign, and each face's winding turns round with it).
// Frames past `vertexBound` vertices are left out.
GltfScene DrawingsToGltf(const Drawing& standing, const std::vector<VariableAnimation>& animations,
                         const FrameDrawer& draw, std::int64_t vertexBound = 4'000'000);

}  // namespace quorvel
