// The angle conversions of the listing: a direction vector to two angles
// (VectorJump, Light) and a rotation matrix to three (Transform_Mat).
#pragma once

#include <array>

namespace quorvel {

struct VectorAngles {
    double first = 0;   // degrees
    double second = 0;  // degrees
};

VectorAngles VectorToAngles(double x, double y, double z);

// m holds the nine values row by row. The first three values of the result
// are the three angles in degrees; a matrix with no unique angles (|m8| of 1
// or more, or a second angle out of range) comes back unchanged, so the
// first three values are then m1, m2, m3.
std::array<double, 9> MatrixToAngles(const std::array<double, 9>& m);

}  // namespace quorvel
