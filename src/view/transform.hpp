// Placing drawn points in the model: a 3 x 3 matrix and a translation, points
// as row vectors (p' = p M + t), the way Transform_Mat's matrix is written.
#pragma once

#include <array>

#include "view/drawing.hpp"

namespace quorvel {

struct Placement {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row by row
    Vec3 t;
};

Vec3 Place(const Placement& p, Vec3 v);
// Directions (normals): the matrix without the translation.
Vec3 Turn(const Placement& p, Vec3 v);

// The placement that applies `inner` first and then `outer`.
Placement Combine(const Placement& inner, const Placement& outer);

// Pitch (about x), bank (about z) and heading (about y) in degrees, composed
// as the source dialect's "a" form of Transform_Mat composes them.
Placement RotationFromAngles(double pitch, double bank, double heading);

Placement Translation(Vec3 t);

}  // namespace quorvel
