// A Wavefront OBJ of what a model draws, and its material library: vertices
// in metres, texture co-ordinates, one group per part (named by the part's
// label) and one material per colour and texture.
#pragma once

#include <string>

#include "view/drawing.hpp"

namespace quorvel {

struct ObjFiles {
    std::string obj;
    std::string mtl;
};

// `mtlName` is the material library's file name as the OBJ refers to it.
// The model's axes (x starboard, y up, z forward) are left-handed; the OBJ is
// right-handed with y up and the nose towards -z, so z changes sign and each
// face's vertices are written in reverse order to keep it facing outwards.
ObjFiles DrawingToObj(const Drawing& d, const std::string& mtlName, const std::string& title);

}  // namespace quorvel
