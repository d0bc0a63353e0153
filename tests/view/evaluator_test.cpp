#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "view/evaluator.hpp"
#include "view_fixture.hpp"

namespace quorvel {
namespace {

using testkit::CodeBuilder;
using viewtest::Entry;
using viewtest::kCodeStart;
using viewtest::Open;
using viewtest::With;

constexpr std::uint16_t kWheels = 0x6E;

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST(Evaluator, BoxGivesItsEightCornersAndSixFacesWithTheirOffsets) {
    CodeBuilder c = Entry(8);
    c.Label("points").Points(0, viewtest::BoxPoints(256));
    c.SurfaceColor(0x05, 0xF0).Label("first_face");
    viewtest::BoxFaces(c);
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    EXPECT_EQ(d.end, WalkEnd::Complete);
    ASSERT_EQ(d.polygons.size(), 6u);
    std::set<std::tuple<double, double, double>> corners;
    for (const auto& p : d.polygons) {
        EXPECT_EQ(p.vertices.size(), 4u);
        for (const auto& v : p.vertices) corners.insert({v.at.x, v.at.y, v.at.z});
    }
    EXPECT_EQ(corners.size(), 8u);
    EXPECT_TRUE(corners.count({1.0, 1.0, 1.0}));  // 256 units at 256 per metre
    // Each face keeps the offset of its own Poly; all belong to the Points part.
    const std::int64_t first = kCodeStart + static_cast<std::int64_t>(c.OffsetOf("first_face"));
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(d.polygons[i].offset, first + 22 * static_cast<std::int64_t>(i));
    ASSERT_EQ(d.parts.size(), 1u);
    EXPECT_EQ(d.parts[0].offset, kCodeStart + static_cast<std::int64_t>(c.OffsetOf("points")));
    EXPECT_EQ(d.polygons[0].part, 0);
    EXPECT_EQ(d.polygons[0].colour, (Rgba{204, 32, 32, 255}));  // palette red
}

// A gear leg under a condition on the wheels, and the same code's answer
// for the other conditions.
TEST(Evaluator, ConditionsDecideWhatIsDrawn) {
    struct Case {
        const char* what;
        std::uint16_t code;
        std::uint16_t variable;
        std::int32_t value;
        bool drawn;
    };
    const Case cases[] = {
        {"IfVarRange, gear down (standing)", 0x24, kWheels, 16384, true},
        {"IfVarRange, gear up", 0x24, kWheels, 0, false},
        {"IfVarRange, at the low bound", 0x24, kWheels, 1, true},
        {"IfVarAnd, a masked bit set", 0x39, 0x76, 2, true},
        {"IfVarAnd, no masked bit", 0x39, 0x76, 1, false},
        {"IfInF, inside", 0xB3, 0x7A, 100, true},
        {"IfInF, above", 0xB3, 0x7A, 300, false},
    };
    for (const Case& k : cases) {
        CodeBuilder c = Entry(8);
        c.Points(0, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        if (k.code == 0x24) c.IfVarRange("skip", k.variable, 1, 16384);
        if (k.code == 0x39) c.IfVarAnd("skip", k.variable, 0x0006);
        if (k.code == 0xB3) c.Op(0xB3).Disp32("skip").Word(k.variable).Float(50.0f).Float(250.0f);
        c.Poly(0, 0, 32767, 0, {0, 1, 2});
        c.Label("skip").Return();
        auto m = Open(c.Build());
        ASSERT_TRUE(m->ok) << k.what;
        EXPECT_EQ(m->Draw(With(k.variable, k.value)).polygons.size(), k.drawn ? 1u : 0u) << k.what;
    }
}

TEST(Evaluator, StandingStateShowsTheAircraftParked) {
    VariableState s = StandingVariableState();
    EXPECT_EQ(s.Word(kWheels), 16384);  // gear down
    EXPECT_EQ(s.Word(0x6C), 0);         // flaps up
    EXPECT_EQ(s.Word(0x4C), 0);         // rudder centred
    EXPECT_EQ(s.Word(0x28C), 1);        // day
    EXPECT_GT(s.Word(0x50), 0);         // engine turning at idle
    EXPECT_LT(s.Word(0x50), 32767 / 2);
}

// One point one metre ahead of the origin, drawn by a routine that the code
// calls turned or placed.
TEST(Evaluator, TransformsMoveAKnownPoint) {
    struct Case {
        const char* what;
        void (*call)(CodeBuilder&);
        Vec3 want;
    };
    const Case cases[] = {
        {"RotatedCall heading 90", [](CodeBuilder& c) { c.Op(0x33).Disp16("part").Int16(0).Int16(0).Int16(16384); },
         {1, 0, 0}},
        {"RotatedCall pitch 90", [](CodeBuilder& c) { c.Op(0x33).Disp16("part").Int16(16384).Int16(0).Int16(0); },
         {0, -1, 0}},
        {"TransformCall offset and heading -90",
         [](CodeBuilder& c) {
             c.Op(0x46).Disp16("part").Int16(512).Int16(0).Int16(0);
             c.Int16(0).Word(0).Int16(0).Word(0).Int16(-16384).Word(0);
         },
         {1, 0, 0}},  // turned to (-1, 0, 0), then 2 m to starboard
        {"Transform_Mat turning and moving",
         [](CodeBuilder& c) {
             // Heading 90 as a matrix, and 256 units (1 m) up.
             c.Op(0xAF).Float(0).Float(256).Float(0);
             for (float v : {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f}) c.Float(v);
             c.Call("part");
             c.Op(0xAE);
         },
         {1, 1, 0}},
    };
    for (const Case& k : cases) {
        CodeBuilder c = Entry(8);
        k.call(c);
        c.Return();
        c.Label("part").Points(0, {{0, 0, 256}}).Op(0x37).Int16(0).Int16(0).Int16(256).Return();
        auto m = Open(c.Build());
        ASSERT_TRUE(m->ok) << k.what;
        Drawing d = m->Draw();
        ASSERT_EQ(d.points.size(), 1u) << k.what;
        ExpectNear(d.points[0].at, k.want, k.what);
    }
}

// A routine placed inside a turned one: the inner placement is turned with
// everything it draws, and a turn inside a placement turns about the placed
// origin. Composed the other way round, both points land elsewhere.
TEST(Evaluator, NestedTransformsComposeInsideOut) {
    struct Case {
        const char* what;
        void (*outer)(CodeBuilder&);
        void (*inner)(CodeBuilder&);
        Vec3 want;
    };
    const Case cases[] = {
        {"translation inside a rotation",
         [](CodeBuilder& c) { c.Op(0x33).Disp16("inner").Int16(0).Int16(0).Int16(16384); },
         [](CodeBuilder& c) {
             c.Op(0x46).Disp16("part").Int16(0).Int16(0).Int16(512);  // 2 m ahead
             c.Int16(0).Word(0).Int16(0).Word(0).Int16(0).Word(0);
         },
         {3, 0, 0}},  // 3 m ahead, then turned to starboard; not (1, 0, 2)
        {"rotation inside a translation",
         [](CodeBuilder& c) {
             c.Op(0x46).Disp16("inner").Int16(512).Int16(0).Int16(0);  // 2 m to starboard
             c.Int16(0).Word(0).Int16(0).Word(0).Int16(0).Word(0);
         },
         [](CodeBuilder& c) { c.Op(0x33).Disp16("part").Int16(0).Int16(0).Int16(16384); },
         {3, 0, 0}},  // turned to starboard, then moved; not (1, 0, -2)
    };
    for (const Case& k : cases) {
        CodeBuilder c = Entry(8);
        k.outer(c);
        c.Return();
        c.Label("inner");
        k.inner(c);
        c.Return();
        c.Label("part").Points(0, {{0, 0, 256}}).Op(0x37).Int16(0).Int16(0).Int16(256).Return();
        auto m = Open(c.Build());
        ASSERT_TRUE(m->ok) << k.what;
        Drawing d = m->Draw();
        ASSERT_EQ(d.points.size(), 1u) << k.what;
        ExpectNear(d.points[0].at, k.want, k.what);
    }
}

// The gear swings with the wheels variable through TransformCall's angle.
TEST(Evaluator, TransformCallAddsTheVariableToItsAngle) {
    CodeBuilder c = Entry(8);
    c.Op(0x46).Disp16("leg").Int16(0).Int16(0).Int16(0);
    c.Int16(0).Word(kWheels).Int16(0).Word(0).Int16(0).Word(0);
    c.Return();
    c.Label("leg").Op(0x37).Int16(0).Int16(0).Int16(256).Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    ExpectNear(m->Draw(With(kWheels, 0)).points.at(0).at, {0, 0, 1}, "gear up");
    ExpectNear(m->Draw(With(kWheels, 16384)).points.at(0).at, {0, -1, 0}, "gear down: pitched 90");
}

TEST(Evaluator, SetScaleXGivesMetres) {
    struct Case {
        std::uint16_t scale;
        double metres;  // of 1024 units
    };
    for (Case k : {Case{8, 4.0}, Case{4, 0.25}, Case{0, 1024.0 / 65536.0}}) {
        CodeBuilder c = Entry(k.scale);
        c.Op(0x37).Int16(1024).Int16(0).Int16(0).Return();
        auto m = Open(c.Build());
        ASSERT_TRUE(m->ok);
        EXPECT_NEAR(m->Draw().points.at(0).at.x, k.metres, 1e-9) << k.scale;
    }
}

TEST(Evaluator, LinesAndSurfacesFromMoveAndDraw) {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.Op(0x0F).Int16(0).Op(0x10).Int16(1);                                      // a line
    c.Label("surface").Op(0x05).Op(0x0F).Int16(0).Op(0x10).Int16(1).Op(0x10).Int16(2).Op(0x08);  // a face
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_EQ(d.lines.size(), 1u);
    ExpectNear(d.lines[0].to, {1, 0, 0}, "line end");
    ASSERT_EQ(d.polygons.size(), 1u);
    EXPECT_EQ(d.polygons[0].vertices.size(), 3u);
    EXPECT_EQ(d.polygons[0].offset, kCodeStart + static_cast<std::int64_t>(c.OffsetOf("surface")));
}

TEST(Evaluator, TexturedPolygonsCarryTheirTextureAndCoordinates) {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.Bitmap("FUSE", ".BMP");
    c.TexPoly(0, 0, 32767, 0, {{0, 0, 0}, {1, 128, 0}, {2, 128, 256}});
    c.LoadBitMap(0, 1, 0xFF, 0xEF, 0x80, 0x00, "Wing.bmp");
    c.TexPoly(0, 0, 32767, 0, {{0, 0, 0}, {1, 128, 0}, {2, 128, 256}}, 0x7A);
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_EQ(d.polygons.size(), 2u);
    ASSERT_EQ(d.textures, (std::vector<std::string>{"fuse.bmp", "Wing.bmp"}));
    EXPECT_EQ(d.polygons[0].texture, 0);
    EXPECT_EQ(d.polygons[1].texture, 1);
    EXPECT_TRUE(d.polygons[1].shaded);
    EXPECT_DOUBLE_EQ(d.polygons[0].vertices[1].u, 0.5);
    EXPECT_DOUBLE_EQ(d.polygons[0].vertices[2].v, 1.0);
    EXPECT_EQ(d.polygons[1].colour, (Rgba{0xFF, 0x80, 0x00, 255}));  // LoadBitMap's c0, c2, c3
}

TEST(Evaluator, VertexMaterialAndTextureListsDrawTrianglesAndLines) {
    CodeBuilder c = Entry(8);
    c.Op(0xB5).Word(4).Int32(0);
    for (auto [x, y, z] : {std::tuple{0.f, 0.f, 0.f}, {256.f, 0.f, 0.f}, {256.f, 256.f, 0.f}, {0.f, 256.f, 0.f}})
        c.Float(x).Float(y).Float(z).Float(0).Float(0).Float(-1).Float(x / 256).Float(y / 256);
    c.Op(0xB6).Word(1).Int32(0);
    for (int k = 0; k < 17; ++k) c.Float(k == 0 || k == 3 ? 1.0f : 0.0f);  // diffuse red
    c.Op(0xB7).Word(1).Int32(0).Word(0).Word(0).Byte(0).Byte(0).Byte(0).Byte(0).Int32(0).Float(0);
    c.Chars("skin.bmp", 64, '\0');
    c.Op(0xB8).Int16(0).Int16(0);
    c.Label("tris").Op(0xB9).Int16(0).Int16(4).Word(6).Word(0).Word(1).Word(2).Word(0).Word(2).Word(3);
    c.Op(0xBA).Int16(0).Int16(4).Word(2).Word(0).Word(2);
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_EQ(d.polygons.size(), 2u);
    EXPECT_EQ(d.polygons[0].colour, (Rgba{255, 0, 0, 255}));
    ASSERT_EQ(d.textures, std::vector<std::string>{"skin.bmp"});
    EXPECT_EQ(d.polygons[1].texture, 0);
    ExpectNear(d.polygons[1].vertices[2].at, {0, 1, 0}, "third vertex of the second triangle");
    EXPECT_EQ(d.parts.at(static_cast<std::size_t>(d.polygons[0].part)).offset,
              kCodeStart + static_cast<std::int64_t>(c.OffsetOf("tris")));
    ASSERT_EQ(d.lines.size(), 1u);
}

// A routine whose first word no table knows, reached by a Call; the scan
// takes it as data jumped over.
void UnknownCodeRoutine(CodeBuilder& c) {
    c.Call("bad").Poly(0, 0, 0, 0, {0, 1, 2}).Return();
    c.Jump("end").Label("bad").Op(0x4F).Return().Label("end");
}

// Routines r0 .. r(depth-1), each calling the next twice; the last draws.
void FanOut(CodeBuilder& c, int depth) {
    c.Call("r0").Return();
    for (int k = 0; k < depth; ++k) {
        const std::string next = "r" + std::to_string(k + 1);
        c.Label("r" + std::to_string(k)).Call(next).Call(next).Return();
    }
    c.Label("r" + std::to_string(depth)).Poly(0, 0, 0, 0, {0, 1, 2}).Return();
}

// Hostile and looping code ends the walk, with what was drawn until then
// kept. A loop (the walk back where it was, with the same routines open and
// the same variables) ends as soon as it comes round; calls that fan out
// end at a bound, and are not called a loop.
TEST(Evaluator, TheWalkIsBounded) {
    struct Case {
        const char* what;
        void (*code)(CodeBuilder&);
        WalkEnd end;
        const char* says;
    };
    const Case cases[] = {
        {"a Jump to itself", [](CodeBuilder& c) { c.Label("self").Jump("self"); }, WalkEnd::Loop, "loops"},
        {"a loop that draws", [](CodeBuilder& c) { c.Label("again").Poly(0, 0, 0, 0, {0, 1, 2}).Jump("again"); },
         WalkEnd::Loop, "loops"},
        {"a loop through a routine",
         [](CodeBuilder& c) {
             c.Label("again").Call("draw").Jump("again");
             c.Label("draw").Poly(0, 0, 0, 0, {0, 1, 2}).Return();
         },
         WalkEnd::Loop, "loops"},
        {"a loop that sets a variable each time round",
         [](CodeBuilder& c) {
             c.Label("again").Op(0x26).Word(kWheels).Word(0);
             c.IfVarRange("again", kWheels, 1, 16384).Op(0x26).Word(kWheels).Word(16384).Jump("again");
         },
         WalkEnd::Loop, "loops"},
        {"calls that fan out", [](CodeBuilder& c) { FanOut(c, 30); }, WalkEnd::StepLimit, "fan out"},
        {"an unknown code", [](CodeBuilder& c) { UnknownCodeRoutine(c); }, WalkEnd::UnknownCode, "unknown code"},
    };
    WalkLimits limits;
    limits.steps = 10000;
    limits.vertices = 30000;
    for (const Case& k : cases) {
        CodeBuilder c = Entry(8);
        c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
        k.code(c);
        c.Return();
        auto m = Open(c.Build());
        ASSERT_TRUE(m->ok) << k.what;
        Drawing d = m->Draw(StandingVariableState(), limits);
        EXPECT_EQ(d.end, k.end) << k.what;
        EXPECT_LT(d.stepsWalked, limits.steps + 10) << k.what;
        EXPECT_NE(DescribeWalkEnd(d).find(k.says), std::string::npos) << k.what << ": " << DescribeWalkEnd(d);
        // A loop is found in its first rounds, long before the bound.
        if (k.end == WalkEnd::Loop) {
            EXPECT_LT(d.stepsWalked, 100) << k.what;
        }
    }
    // Drawing that fans out ends at the vertex bound.
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    FanOut(c, 30);
    limits.steps = 4'000'000;
    limits.vertices = 300;
    auto m = Open(c.Build());
    Drawing d = m->Draw(StandingVariableState(), limits);
    EXPECT_EQ(d.end, WalkEnd::ElementLimit);
    EXPECT_EQ(d.polygons.size(), 100u);
}

// A chain of nested calls deeper than the walk follows: the call too deep is
// passed over with a warning, and everything before and after it drawn.
TEST(Evaluator, ACallTooDeepIsPassedOverAndTheRestDrawn) {
    constexpr int kChain = 70;
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.Poly(0, 0, 0, 0, {0, 1, 2}).Call("c0").Poly(0, 0, 0, 0, {0, 1, 2}).Return();
    for (int k = 0; k < kChain; ++k)
        c.Label("c" + std::to_string(k)).Poly(0, 0, 0, 0, {0, 1, 2}).Call("c" + std::to_string(k + 1)).Return();
    c.Label("c" + std::to_string(kChain)).Poly(0, 0, 0, 0, {0, 1, 2}).Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    WalkLimits limits;
    Drawing d = m->Draw(StandingVariableState(), limits);
    EXPECT_EQ(d.end, WalkEnd::Complete);
    EXPECT_EQ(d.skippedCalls, 1);
    // With the entry's call and main's, 63 routines of the chain are entered
    // (c0 to c62); c62's call is the one passed over.
    EXPECT_EQ(d.polygons.size(), 2u + static_cast<std::size_t>(limits.callDepth) - 1);
    EXPECT_EQ(d.firstSkippedCall,
              kCodeStart + static_cast<std::int64_t>(c.OffsetOf("c" + std::to_string(limits.callDepth - 2))) + 20);
    EXPECT_NE(DescribeWalkEnd(d).find("nest too deeply"), std::string::npos) << DescribeWalkEnd(d);
    // A routine that calls itself ends the same way.
    CodeBuilder self = Entry(8);
    self.Label("self").Call("self").Return();
    auto again = Open(self.Build());
    Drawing r = again->Draw();
    EXPECT_EQ(r.end, WalkEnd::Complete);
    EXPECT_EQ(r.skippedCalls, 1);
}

// VecPoints' normals (a unit of 32767) and VertexList's turn with the
// placement; each drawing of a part counts as a visit of its own.
TEST(Evaluator, NormalsAndVisitsOfAPart) {
    CodeBuilder c = Entry(8);
    c.Op(0x33).Disp16("part").Int16(0).Int16(0).Int16(16384);  // heading 90
    c.Call("part").Return();
    c.Label("part").Op(0x29).Word(0).Word(3);
    for (auto [x, y] : {std::pair{0, 0}, {256, 0}, {256, 256}}) c.Int16(static_cast<std::int16_t>(x)).Int16(static_cast<std::int16_t>(y)).Int16(0).Int16(0).Int16(0).Int16(32767);
    c.Op(0x1D).Word(3).Int16(0).Int16(0).Int16(32767).Int16(0).Int16(0).Int16(0).Word(0).Word(1).Word(2);
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_EQ(d.polygons.size(), 2u);
    ASSERT_TRUE(d.polygons[0].vertices[0].hasNormal);
    ExpectNear(d.polygons[0].vertices[0].normal, {1, 0, 0}, "forward turned by heading 90");
    ExpectNear(d.polygons[1].vertices[2].normal, {0, 0, 1}, "forward");
    EXPECT_EQ(d.polygons[0].part, d.polygons[1].part);
    EXPECT_EQ(d.polygons[0].visit, 1);
    EXPECT_EQ(d.polygons[1].visit, 2);
}

TEST(Evaluator, AnUnknownCodeEndsOnlyItsOwnRoutine) {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    UnknownCodeRoutine(c);
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    EXPECT_EQ(m->Draw().polygons.size(), 1u);
}

// 32-bit jumps and calls go where their displacement field leads; the
// displacements 1 and -1 mark no routine: a Call32 so is passed over, a
// Jump32 so ends its path.
TEST(Evaluator, ThirtyTwoBitJumpsAndCalls) {
    struct Case {
        const char* what;
        void (*code)(CodeBuilder&);
        std::size_t polygons;
    };
    const Case cases[] = {
        {"Call32 of a routine that draws",
         [](CodeBuilder& c) { c.Op(0x8A).Disp32("draw").Return().Label("draw").Poly(0, 0, 0, 0, {0, 1, 2}).Return(); },
         1},
        {"Call32 [1] is passed over", [](CodeBuilder& c) { c.Op(0x8A).Int32(1).Poly(0, 0, 0, 0, {0, 1, 2}).Return(); },
         1},
        {"Jump32 over a polygon",
         [](CodeBuilder& c) { c.Op(0x88).Disp32("over").Poly(0, 0, 0, 0, {0, 1, 2}).Label("over").Return(); }, 0},
        {"Jump32 [-1] ends the path", [](CodeBuilder& c) { c.Op(0x88).Int32(-1).Poly(0, 0, 0, 0, {0, 1, 2}).Return(); },
         0},
    };
    for (const Case& k : cases) {
        CodeBuilder c = Entry(8);
        c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
        k.code(c);
        auto m = Open(c.Build());
        ASSERT_TRUE(m->ok) << k.what;
        Drawing d = m->Draw();
        EXPECT_EQ(d.polygons.size(), k.polygons) << k.what;
        EXPECT_EQ(d.end, WalkEnd::Complete) << k.what;
    }
}

TEST(Evaluator, SetVarChangesWhatFollows) {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.Op(0x26).Word(kWheels).Word(0);  // the code raises the gear itself
    c.IfVarRange("skip", kWheels, 1, 16384).Poly(0, 0, 0, 0, {0, 1, 2}).Label("skip").Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    EXPECT_TRUE(m->Draw().polygons.empty());
}

TEST(Evaluator, UndefinedPointsAndShortPolygonsDrawNothing) {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.Poly(0, 0, 0, 0, {0, 1, 9});  // point 9 was never given
    c.Poly(0, 0, 0, 0, {0, 1});     // two vertices
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    EXPECT_TRUE(d.polygons.empty());
    EXPECT_EQ(d.end, WalkEnd::Complete);
}

}  // namespace
}  // namespace quorvel
