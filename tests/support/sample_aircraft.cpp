#include "sample_aircraft.hpp"

#include <string>

#include "code_builder.hpp"

namespace quorvel::testkit {

namespace {

constexpr std::uint16_t kAttitude = 0x001C;
constexpr std::uint16_t kWheels = 0x006E;
constexpr std::uint16_t kPropRpm = 0x0074;

// A box-shaped section between two stations along the fuselage.
void Section(CodeBuilder& c, std::int16_t zFore, std::int16_t zAft, std::int16_t halfWidth, std::int16_t yLow,
             std::int16_t yHigh) {
    c.Points(0, {{static_cast<std::int16_t>(-halfWidth), yLow, zFore},
                 {halfWidth, yLow, zFore},
                 {halfWidth, yHigh, zFore},
                 {static_cast<std::int16_t>(-halfWidth), yHigh, zFore},
                 {static_cast<std::int16_t>(-halfWidth), yLow, zAft},
                 {halfWidth, yLow, zAft},
                 {halfWidth, yHigh, zAft},
                 {static_cast<std::int16_t>(-halfWidth), yHigh, zAft}});
    c.SurfaceColor(0xF0, 0x2C);
    c.Poly(0, 32767, 0, -yHigh * 32767 / 256, {3, 2, 6, 7});        // top
    c.Poly(0, -32767, 0, yLow * 32767 / 256, {0, 4, 5, 1});         // bottom
    c.Poly(32767, 0, 0, -halfWidth * 32767 / 256, {1, 5, 6, 2});    // starboard side
    c.Poly(-32767, 0, 0, -halfWidth * 32767 / 256, {0, 3, 7, 4});   // port side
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
    c.IfVarRange("no_gear", kWheels, 1, 16384);  // skipped while the gear is up
    c.Call("gear");
    c.Label("no_gear");
    c.IfVarRange("no_prop", kPropRpm, 0, 4000);
    c.Call("prop_disc");
    c.Label("no_prop");
    c.Return();

    c.Label("fuselage");
    c.Bitmap("fuselage", ".bmp");
    Section(c, 1200, 400, 90, 0, 160);
    Section(c, 400, -600, 100, 0, 180);
    for (int i = 0; i < o.extraParts; ++i) {
        auto z = static_cast<std::int16_t>(-600 - 100 * i);
        Section(c, z, static_cast<std::int16_t>(z - 100), static_cast<std::int16_t>(90 - i % 50), 10, 150);
    }
    c.Points(0, {{-60, 40, -1400}, {60, 40, -1400}, {60, 150, -1400}, {-60, 150, -1400}});
    c.TexPoly(0, 0, -32767, -1400 * 32767 / 256 / 100,
              {{0, 0, 255}, {1, 255, 255}, {2, 255, 0}, {3, 0, 0}});
    c.Return();

    c.Label("wings");
    if (o.withLoadBitmap) c.LoadBitMap(0, 0x0001, 0xFF, 0xEF, 0xF0, 0xF0, "Wing.bmp");
    else c.Bitmap("wing", ".bmp");
    c.Points(0, {{-1500, 60, 300}, {1500, 60, 300}, {1500, 70, -100}, {-1500, 70, -100}});
    c.TexPoly(0, 32767, 0, -60 * 32767 / 256,
              {{0, 0, 0}, {1, 255, 0}, {2, 255, 255}, {3, 0, 255}});
    c.Return();

    c.Label("gear");
    c.Points(0, {{-200, -150, 500}, {-180, -150, 500}, {-180, 0, 500}, {-200, 0, 500},
                 {180, -150, 500}, {200, -150, 500}, {200, 0, 500}, {180, 0, 500}});
    c.SurfaceColor(0xF0, 0x11);
    c.Poly(0, 0, 32767, -500 * 32767 / 256, {0, 1, 2, 3});
    c.Poly(0, 0, 32767, -500 * 32767 / 256, {4, 5, 6, 7});
    c.Return();

    c.Label("prop_disc");
    c.Points(0, {{-250, -100, 1210}, {250, -100, 1210}, {250, 300, 1210}, {-250, 300, 1210}});
    c.SurfaceColor(0xF0, 0x00);
    c.Poly(0, 0, 32767, -1210 * 32767 / 256, {0, 1, 2, 3});
    c.Return();
    return c.Build();
}

}  // namespace quorvel::testkit
