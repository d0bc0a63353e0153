#include "listing/angles.hpp"

#include <cmath>
#include <numbers>

namespace quorvel {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180.0 / kPi;
constexpr double kSmall = 0.00044;
}  // namespace

VectorAngles VectorToAngles(double x, double y, double z) {
    VectorAngles a;
    double ay = std::fabs(y);
    // A component above 1 (a vector that is not normalised) gives h = 0
    // rather than the root of a negative number.
    double h = ay < 0.00024 ? 1.0 : std::sqrt(std::fmax(0.0, 1.0 - y * y));
    double first;
    if (1.0 - ay < kSmall) first = y > 0 ? kPi / 2 - (1.0 - ay) : (1.0 - ay) - kPi / 2;
    else if (ay > kSmall) first = std::atan(y / h);
    else first = y;
    a.first = first * kDegrees;
    if (h == 0) return a;
    double r = z != 0 ? std::atan(x / z) : 0.0;
    if (r != 0) a.second = r * kDegrees;
    else if (x / h == 1) a.second = 90;
    else if (x / h == -1) a.second = -90;
    else a.second = 0;
    if (z < 0) a.second += 180;
    if (a.second < 0) a.second += 360;
    return a;
}

std::array<double, 9> MatrixToAngles(const std::array<double, 9>& m) {
    std::array<double, 9> out = m;
    const double m2 = m[1], m5 = m[4], m7 = m[6], m8 = m[7], m9 = m[8];
    double h = std::fabs(m8);
    // |m8| above 1 has no angle at all; it is treated like the poles.
    if (!(h < 1)) return out;
    double l = std::sqrt(1 - h * h);
    double first = h < kSmall ? -m8 : std::atan(-m8 / l);
    double r = std::fabs(m2) / l;
    if (!(r < 1)) return out;
    double second = r < kSmall ? m2 / l : std::atan(m2 / m5);
    double third;
    if (m9 == 0) third = m7 > 0 ? kPi / 2 : -kPi / 2;
    else if (std::fabs(m7) / l < kSmall) third = m7 / l;
    else third = std::atan(m7 / m9);
    third *= kDegrees;
    if (m9 < 0) third += 180;
    if (third < 0) third += 360;
    out[0] = first * kDegrees;
    out[1] = second * kDegrees;
    out[2] = third;
    return out;
}

}  // namespace quorvel
