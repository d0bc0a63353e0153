#include "sample_aircraft.hpp"

#include <cmath>
#include <string>

#include "code_builder.hpp"

namespace quorvel::testkit {

namespace {

constexpr std::uint16_t kAttitude = 0x001C;
constexpr std::uint16_t kWheels = 0x006E;
constexpr std::uint16_t kPropRpm = 0x0074;

// Palette colours: the index, then the common palette's selector.
constexpr std::uint8_t kPalette = 0xF0;
constexpr std::uint8_t kBlack = 0x00, kGrey = 0x02, kYellow = 0x09;

using Face = std::vector<std::uint16_t>;

// A Poly over points of the last Points list, its normal and plane distance
// worked out from the points. The points go round clockwise seen from the
// side `outward` points to (the order is turned when they do not).
void Plane(CodeBuilder& c, const std::vector<Vertex>& pts, Face face, double ox, double oy, double oz,
           std::uint16_t code = 0x3E) {
    auto at = [&](std::size_t k) { return pts[face[k]]; };
    double ax = at(1).x - at(0).x, ay = at(1).y - at(0).y, az = at(1).z - at(0).z;
    double bx = at(2).x - at(0).x, by = at(2).y - at(0).y, bz = at(2).z - at(0).z;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    if (nx * ox + ny * oy + nz * oz < 0) {
        face = Face(face.rbegin(), face.rend());
        nx = -nx, ny = -ny, nz = -nz;
    }
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length, ny /= length, nz /= length;
    double distance = -(nx * at(0).x + ny * at(0).y + nz * at(0).z);
    auto unit = [](double v) { return static_cast<std::int16_t>(std::lround(v * 32767)); };
    c.Poly(unit(nx), unit(ny), unit(nz), static_cast<std::int32_t>(std::lround(distance * 32767 / 256)), face, code);
}

// A fuselage section between two stations, narrowing from its fore end to
// its aft end: top, bottom and both sides.
struct Station {
    std::int16_t z, halfWidth, yLow, yHigh;
};
void Section(CodeBuilder& c, Station fore, Station aft) {
    auto n = [](std::int16_t v) { return static_cast<std::int16_t>(-v); };
    const std::vector<Vertex> pts = {
        {n(fore.halfWidth), fore.yLow, fore.z}, {fore.halfWidth, fore.yLow, fore.z},
        {fore.halfWidth, fore.yHigh, fore.z},   {n(fore.halfWidth), fore.yHigh, fore.z},
        {n(aft.halfWidth), aft.yLow, aft.z},    {aft.halfWidth, aft.yLow, aft.z},
        {aft.halfWidth, aft.yHigh, aft.z},      {n(aft.halfWidth), aft.yHigh, aft.z}};
    c.Points(0, pts);
    c.SurfaceColor(kYellow, kPalette);
    Plane(c, pts, {3, 2, 6, 7}, 0, 1, 0);   // top
    Plane(c, pts, {0, 4, 5, 1}, 0, -1, 0);  // bottom
    Plane(c, pts, {1, 5, 6, 2}, 1, 0, 0);   // starboard side
    Plane(c, pts, {0, 3, 7, 4}, -1, 0, 0);  // port side
}

// A flat disc of eight corners about (x, y, z), upright across the
// fuselage (facing forward) or along it (facing sideways).
std::vector<Vertex> Disc(std::int16_t x, std::int16_t y, std::int16_t z, int radius, bool facingForward) {
    std::vector<Vertex> pts;
    for (int k = 0; k < 8; ++k) {
        double a = k * 3.14159265358979 / 4;
        auto across = static_cast<std::int16_t>(std::lround(radius * std::cos(a)));
        auto up = static_cast<std::int16_t>(std::lround(radius * std::sin(a)));
        if (facingForward) pts.push_back({static_cast<std::int16_t>(x + across), static_cast<std::int16_t>(y + up), z});
        else pts.push_back({x, static_cast<std::int16_t>(y + up), static_cast<std::int16_t>(z + across)});
    }
    return pts;
}

}  // namespace

std::vector<std::uint8_t> BuildSampleAircraftCode(const SampleOptions& o) {
    CodeBuilder c;
    // Entry code: perspective, scale, the attitude call and the end.
    c.Perspective();
    c.SetScaleX("scaled", 0, 0, o.scaleExponent);
    c.Label("scaled");
    c.PbhCall("main", kAttitude);
    c.Return();

    // Main code.
    c.Label("main");
    c.Jump("after_table");
    c.InterpolationTable({{0, 0}, {8192, 4096}, {16384, 16384}});
    c.Label("after_table");
    c.Call("fuselage");
    c.Call("wings");
    c.Call("tail");
    c.IfVarRange("no_gear", kWheels, 1, 16384);  // skipped while the gear is up
    c.Call("gear");
    c.Label("no_gear");
    c.IfVarRange("no_prop", kPropRpm, 0, 4000);
    c.Call("prop_disc");
    c.Label("no_prop");
    c.Return();

    // A high-wing cabin monoplane, 256 units to the metre: cowling, cabin,
    // rear fuselage and tail cone, nose towards +z.
    c.Label("fuselage");
    c.Bitmap("fuselage", ".bmp");
    Section(c, {1200, 80, 30, 170}, {900, 90, 10, 190});
    Section(c, {900, 90, 10, 190}, {300, 95, 0, 215});
    Section(c, {300, 95, 0, 215}, {-600, 70, 40, 190});
    for (int i = 0; i < o.extraParts; ++i) {
        auto z = static_cast<std::int16_t>(-600 - 100 * i);
        Section(c, {z, 70, 40, 190}, {static_cast<std::int16_t>(z - 100), 70, 40, 190});
    }
    Section(c, {-600, 70, 40, 190}, {-1400, 15, 120, 160});
    c.Points(0, {{-15, 120, -1400}, {15, 120, -1400}, {15, 160, -1400}, {-15, 160, -1400}});
    c.TexPoly(0, 0, -32767, -1400 * 32767 / 256 / 100,
              {{0, 0, 255}, {1, 255, 255}, {2, 255, 0}, {3, 0, 0}});
    c.Return();

    c.Label("wings");
    if (o.withLoadBitmap) c.LoadBitMap(0, 0x0001, 0xF5, 0xEF, 0xD2, 0x28, "Wing.bmp");
    else c.Bitmap("wing", ".bmp");
    c.Points(0, {{-1400, 215, 400}, {1400, 215, 400}, {1400, 215, -50}, {-1400, 215, -50}});
    c.TexPoly(0, 32767, 0, -215 * 32767 / 256,
              {{0, 0, 0}, {1, 255, 0}, {2, 255, 255}, {3, 0, 255}});
    c.Return();

    c.Label("tail");
    {
        const std::vector<Vertex> stabiliser = {{-420, 140, -1150}, {420, 140, -1150}, {420, 140, -1400}, {-420, 140, -1400}};
        c.Points(0, stabiliser);
        c.SurfaceColor(kYellow, kPalette);
        Plane(c, stabiliser, {0, 1, 2, 3}, 0, 1, 0);
        const std::vector<Vertex> fin = {{0, 160, -1150}, {0, 440, -1320}, {0, 440, -1420}, {0, 160, -1400}};
        c.Points(0, fin);
        Plane(c, fin, {0, 1, 2, 3}, 1, 0, 0);
    }
    c.Return();

    // Two legs down from the fuselage and a wheel at the foot of each.
    c.Label("gear");
    {
        const std::vector<Vertex> legs = {{-60, 10, 650}, {-40, 10, 650}, {-200, -100, 650}, {-220, -100, 650},
                                          {40, 10, 650},  {60, 10, 650},  {220, -100, 650},  {200, -100, 650}};
        c.Points(0, legs);
        c.SurfaceColor(kGrey, kPalette);
        Plane(c, legs, {0, 1, 2, 3}, 0, 0, 1);
        Plane(c, legs, {4, 5, 6, 7}, 0, 0, 1);
        c.SurfaceColor(kBlack, kPalette);
        for (std::int16_t x : {-230, 230}) {
            auto wheel = Disc(x, -110, 650, 70, false);
            c.Points(0, wheel);
            Plane(c, wheel, {0, 1, 2, 3, 4, 5, 6, 7}, x, 0, 0);
        }
    }
    c.Return();

    // The turning propeller, a disc you can see through.
    c.Label("prop_disc");
    {
        auto disc = Disc(0, 100, 1215, 250, true);
        c.Points(0, disc);
        c.SurfaceColor(kGrey, kPalette);
        c.Op(0x8F).Word(1).Word(0);
        Plane(c, disc, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 0, 1);
        c.Op(0x8F).Word(0).Word(0);
    }
    c.Return();
    return c.Build();
}

}  // namespace quorvel::testkit
