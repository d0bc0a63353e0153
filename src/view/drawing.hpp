// What a model's code draws for one state of the simulator variables: points,
// lines and polygons in metres, in the model's own axes (x to starboard, y up,
// z forward), each with the offset of the instruction that drew it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// A drawing list (Points, VecPoints or DrawTriList): a part, named as the
// structure table of a listing names it, by the label of its instruction.
struct DrawnPart {
    std::int64_t offset = 0;
};

struct DrawnVertex {
    Vec3 at;
    double u = 0, v = 0;  // texture co-ordinates, 0 to 1 across one copy of the texture
    Vec3 normal;          // unit length, in the model, where the code gives one (VecPoints, VertexList)
    bool hasNormal = false;
};

struct DrawnPolygon {
    std::vector<DrawnVertex> vertices;
    Rgba colour;
    int texture = -1;       // index into Drawing::textures; -1: untextured
    bool textured = false;  // the vertices carry texture co-ordinates
    bool shaded = false;    // drawn by a shaded instruction (ShadedPoly, VecPoly, ...)
    std::int64_t offset = 0;  // of the instruction that drew it
    std::uint16_t code = 0;   // its kind: the instruction's code word (StartSurface for a surface)
    int part = -1;            // index into Drawing::parts; -1: none
    int visit = 1;            // which time the code drew that part (a routine called twice draws it twice)
};

struct DrawnLine {
    Vec3 from, to;
    Rgba colour;
    std::int64_t offset = 0;
    int part = -1;
    int visit = 1;
};

// A Dot, or a Light in its colour.
struct DrawnPoint {
    Vec3 at;
    Rgba colour;
    std::int64_t offset = 0;
    int part = -1;
    int visit = 1;
};

// Why a walk ended.
enum class WalkEnd : std::uint8_t {
    Complete,       // the code returned from its entry, or reached its end
    UnknownCode,    // a word the instruction table does not know; the path ended there
    Loop,           // the walk came back to where it had been, with the same calls open and variables
    StepLimit,      // too many instructions visited without coming round (calls that fan out)
    ElementLimit,   // too many vertices drawn
};

struct Drawing {
    std::vector<DrawnPolygon> polygons;
    std::vector<DrawnLine> lines;
    std::vector<DrawnPoint> points;
    std::vector<DrawnPart> parts;
    std::vector<std::string> textures;  // file names as the code names them
    WalkEnd end = WalkEnd::Complete;
    std::int64_t endOffset = 0;         // where a walk that did not complete stopped
    std::int64_t stepsWalked = 0;
    // Calls nested deeper than the walk follows: passed over, the rest drawn.
    std::int64_t skippedCalls = 0;
    std::int64_t firstSkippedCall = 0;  // the offset of the first such call
};

// The label a listing gives an offset: ":L" and at least 6 upper-case
// hexadecimal digits.
std::string OffsetLabel(std::int64_t offset);

// Text for a walk that did not complete or passed calls over ("the code
// loops at :L001234 ..."), empty for a complete one.
std::string DescribeWalkEnd(const Drawing& d);

}  // namespace quorvel
