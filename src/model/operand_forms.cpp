#include "model/operand_forms.hpp"

#include <cmath>
#include <limits>

namespace quorvel {

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

std::optional<std::int32_t> RoundToInt32(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    double r = std::nearbyint(v);  // the default rounding mode: half to even
    if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

// Degrees stored as a single, then turned into single-precision radians.
float SingleRadians(double degrees) {
    float d = static_cast<float>(degrees);
    return static_cast<float>(static_cast<long double>(d) * kPi / 180.0L);
}

std::int16_t TruncatedComponent(long double v) {
    long double t = std::trunc(32767.0L * v);
    if (t > 32767.0L) t = 32767.0L;
    if (t < -32768.0L) t = -32768.0L;
    return static_cast<std::int16_t>(t);
}

}  // namespace

// In long double, as the assembler's angle reader multiplies: a product
// close to a half must round the same way in both.
std::optional<std::int32_t> DegreesToAngleUnits(double degrees) {
    long double units = static_cast<long double>(degrees) * 182.0444444L;
    if (!std::isfinite(units) || std::fabs(units) > 4294967296.0L) return std::nullopt;
    return RoundToInt32(static_cast<double>(std::nearbyint(units)));
}

std::optional<std::int32_t> ScaledFraction(double value) { return RoundToInt32(value * 32767.0); }

std::optional<std::int32_t> BrightnessFromPercent(double percent) { return RoundToInt32(percent * 32767.0 / 100.0); }

std::array<std::int16_t, 3> VectorJumpFromAngles(double a, double b) {
    long double ra = SingleRadians(a);
    long double rb = SingleRadians(b);
    return {TruncatedComponent(std::cos(ra) * std::sin(rb)), TruncatedComponent(std::sin(ra)),
            TruncatedComponent(std::cos(ra) * std::cos(rb))};
}

std::array<float, 3> LightDirectionFromAngles(double a, double b) {
    long double ra = static_cast<long double>(a) * kPi / 180.0L;
    long double rb = static_cast<long double>(b) * kPi / 180.0L;
    return {static_cast<float>(std::sin(rb) * std::cos(ra)), static_cast<float>(std::sin(ra)),
            static_cast<float>(std::cos(rb) * std::cos(ra))};
}

std::array<float, 9> MatrixFromAngles(double p, double q, double r) {
    long double rp = SingleRadians(p), rq = SingleRadians(q), rr = SingleRadians(r);
    long double sp = std::sin(rp), cp = std::cos(rp);
    long double sq = std::sin(rq), cq = std::cos(rq);
    long double sr = std::sin(rr), cr = std::cos(rr);
    // A zero element is stored as +0 (adding +0 turns -0 into +0), as
    // matrices made by any other means hold it: the identity matrix then
    // reads back from the angles 0, 0 and 0, whose -sin p is -0.
    auto f = [](long double v) { return static_cast<float>(v + 0.0L); };
    return {f(cr * cq + sr * sp * sq), f(cp * sq), f(cr * sp * sq - sr * cq),
            f(sr * sp * cq - cr * sq), f(cp * cq), f(sr * sq + cr * sp * cq),
            f(sr * cp), f(-sp), f(cr * cp)};
}

}  // namespace quorvel
