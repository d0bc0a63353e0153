/*
 * Composes placements for drawn points written as row vectors: Turn multiplies by the row-by-row
 * matrix, Place adds the translation after turning, and Combine chains two placements into one.
 * RotationFromAngles and Translation build single placements, each keeping the other part at
 * identity or zero.
 */
#include "view/transform.hpp"

#include "model/operand_forms.hpp"

namespace quorvel {

Vec3 Turn(const Placement& p, Vec3 v) {
    const auto& m = p.m;
    return {v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
            v.x * m[2] + v.y * m[5] + v.z * m[8]};
}

Vec3 Place(const Placement& p, Vec3 v) { return Turn(p, v) + p.t; }

// Each inner row is turned by outer, so r.m is inner.m times outer.m, and r.t is inner.t placed by
// outer; inner therefore applies first.
Placement Combine(const Placement& inner, const Placement& outer) {
    Placement r;
    for (int row = 0; row < 3; ++row) {
        Vec3 turned = Turn(outer, {inner.m[row * 3], inner.m[row * 3 + 1], inner.m[row * 3 + 2]});
        r.m[row * 3] = turned.x;
        r.m[row * 3 + 1] = turned.y;
        r.m[row * 3 + 2] = turned.z;
    }
    r.t = Place(outer, inner.t);
    return r;
}

Placement RotationFromAngles(double pitch, double bank, double heading) {
    Placement r;
    auto m = MatrixFromAngles(pitch, bank, heading);
    for (std::size_t i = 0; i < 9; ++i) r.m[i] = m[i];
    return r;
}

Placement Translation(Vec3 t) {
    Placement r;
    r.t = t;
    return r;
}

}  // namespace quorvel
