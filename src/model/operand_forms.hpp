// The assembler's conversions from the angle forms of the source dialect to
// the fields they encode: the "p" forms of VectorJump and Light and the "a"
// form of Transform_Mat. They live beside the instruction table so that the
// listing writer can check whether an angle form gives back the bytes it
// read before it prints one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

// Degrees to a 16-bit angle: times 65536/360, rounded half to even. Empty
// when the rounded value does not fit 32 bits (a conversion error); the
// field keeps the low 16 bits of the result.
std::optional<std::int32_t> DegreesToAngleUnits(double degrees);

// A real times 32767, rounded half to even (plane distances, VectorJump
// distances). Empty when the result does not fit 32 bits.
std::optional<std::int32_t> ScaledFraction(double value);

// Brightness written as a percentage (the listing's form): percent times
// 32767 / 100, rounded half to even. Empty when it does not fit 32 bits.
std::optional<std::int32_t> BrightnessFromPercent(double percent);

// VectorJump "p": the vector from two angles in degrees, each component
// truncated towards zero: (32767 cos a sin b, 32767 sin a, 32767 cos a cos b).
std::array<std::int16_t, 3> VectorJumpFromAngles(double a, double b);

// Light "p": the direction (sin b cos a, sin a, cos b cos a) as singles.
std::array<float, 3> LightDirectionFromAngles(double a, double b);

// Transform_Mat "a": the 3 x 3 matrix, row by row, from the angles p, q, r
// in degrees; zero elements are +0.
std::array<float, 9> MatrixFromAngles(double p, double q, double r);

}  // namespace quorvel
