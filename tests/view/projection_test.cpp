#include <gtest/gtest.h>

#include "view/model_variables.hpp"
#include "view/projection.hpp"
#include "view/svg_writer.hpp"
#include "view_fixture.hpp"

namespace quorvel {
namespace {

using testkit::CodeBuilder;
using viewtest::Entry;
using viewtest::Open;

// Two squares, one behind the other along z, the far one drawn last by the
// code: the painter's order must still put it first.
std::vector<std::uint8_t> TwoSquares() {
    CodeBuilder c = Entry(8);
    c.Points(0, {{-256, -256, 512}, {256, -256, 512}, {256, 256, 512}, {-256, 256, 512},
                 {-128, -128, -512}, {128, -128, -512}, {128, 128, -512}, {-128, 128, -512}});
    c.Label("near").Poly(0, 0, 32767, 0, {0, 1, 2, 3});
    c.Label("far").Poly(0, 0, 32767, 0, {4, 5, 6, 7});
    c.Return();
    return c.Build();
}

TEST(Projection, NamedViewsLookWhereTheirNamesSay) {
    struct Case {
        ViewSide side;
        Vec3 right, up;
    };
    const Case cases[] = {
        {ViewSide::Front, {-1, 0, 0}, {0, 1, 0}},  // starboard on the viewer's left
        {ViewSide::Side, {0, 0, -1}, {0, 1, 0}},   // from port: the nose to the left
        {ViewSide::Top, {1, 0, 0}, {0, 0, 1}},     // the nose up the sheet
    };
    for (const Case& k : cases) {
        ViewAxes a = AxesOf(CameraFor(k.side));
        EXPECT_NEAR(Dot(a.right, k.right), 1, 1e-12) << static_cast<int>(k.side);
        EXPECT_NEAR(Dot(a.up, k.up), 1, 1e-12) << static_cast<int>(k.side);
    }
}

TEST(Projection, FarFacesArePaintedFirstAndPickedLast) {
    auto m = Open(TwoSquares());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_EQ(d.polygons.size(), 2u);
    const Camera front = CameraFor(ViewSide::Front);  // the eye ahead of the nose: +z is near
    const Viewport vp{0, 0, 400, 400};
    Picture p = Project(d, front, vp, FitToViewport(d, front, vp));
    ASSERT_EQ(p.faces.size(), 2u);
    EXPECT_EQ(p.faces[0].polygon, 1u);  // the far square
    EXPECT_EQ(p.faces[1].polygon, 0u);
    // The centre is covered by both: the near one is seen. A point only the
    // big near square covers picks it; a point outside both picks nothing.
    auto centre = FaceAt(p, {200, 200});
    ASSERT_TRUE(centre);
    EXPECT_EQ(p.faces[*centre].polygon, 0u);
    auto corner = FaceAt(p, {30, 30});
    ASSERT_TRUE(corner);
    EXPECT_EQ(p.faces[*corner].polygon, 0u);
    EXPECT_FALSE(FaceAt(p, {1, 1}));
    // From behind, the order turns round and the small square is seen.
    Camera rear{0, 0, 1};
    Picture back = Project(d, rear, vp, FitToViewport(d, rear, vp));
    EXPECT_EQ(back.faces[0].polygon, 0u);
    auto seen = FaceAt(back, {200, 200});
    ASSERT_TRUE(seen);
    EXPECT_EQ(back.faces[*seen].polygon, 1u);
}

TEST(Projection, ShadingFollowsTheFaceNormal) {
    auto m = Open(TwoSquares());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    d.polygons[0].colour = d.polygons[1].colour = Rgba{200, 200, 200, 255};
    const Viewport vp{0, 0, 100, 100};
    Camera edgeOn{90, 0, 1};  // squares face along z: seen from the side they are lit less
    Camera faceOn = CameraFor(ViewSide::Front);
    auto lit = [&](const Camera& c, Shading s) {
        return Project(d, c, vp, FitToViewport(d, c, vp), s).faces[0].fill.r;
    };
    EXPECT_GT(lit(faceOn, Shading::ByNormal), lit(edgeOn, Shading::ByNormal));
    EXPECT_EQ(lit(edgeOn, Shading::Flat), 200);
}

TEST(ModelVariables, ConditionsGiveTheControlsAndTheirRanges) {
    CodeBuilder c = Entry(8);
    c.IfVarRange("a", 0x6E, 1, 16384).Label("a");    // #wheels: its own range
    c.IfVarRange("b", 0x0123, 10, 500).Label("b");   // unnamed: the bounds and one past
    c.IfVarAnd("d", 0x76, 0x0004).Label("d");        // #nlightcon: up to the mask
    c.Op(0x46).Disp16("e").Int16(0).Int16(0).Int16(0).Int16(0).Word(0x6C).Int16(0).Word(0).Int16(0).Word(0);
    c.Label("e").Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    auto vars = VariablesTheModelReads(m->s, m->file);
    ASSERT_EQ(vars.size(), 4u);
    struct Want {
        std::uint16_t variable;
        const char* name;
        std::int32_t minimum, maximum, standing;
    };
    const Want want[] = {{0x6C, "#flaps", 0, 16384, 0},
                         {0x6E, "#wheels", 0, 16384, 16384},
                         {0x76, "#nlightcon", 0, 4, 0},
                         {0x0123, "0x0123", 0, 501, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vars[i].variable, want[i].variable);
        EXPECT_EQ(vars[i].name, want[i].name);
        EXPECT_EQ(vars[i].minimum, want[i].minimum) << want[i].name;
        EXPECT_EQ(vars[i].maximum, want[i].maximum) << want[i].name;
        EXPECT_EQ(vars[i].standing, want[i].standing) << want[i].name;
    }
}

TEST(VariableSettings, NamesNumbersAndValues) {
    struct Case {
        const char* text;
        bool ok;
        std::uint16_t variable;
        std::int32_t value;
    };
    const Case cases[] = {
        {"#wheels=0", true, 0x6E, 0},   {"#Wheels=16384", true, 0x6E, 16384}, {"6e=1", true, 0x6E, 1},
        {"0x28c=4", true, 0x28C, 4},    {"#rudder=-16384", true, 0x4C, -16384},
        {"#wheels", false, 0, 0},       {"#nosuch=1", false, 0, 0},           {"#wheels=x", false, 0, 0},
        {"#wheels=65536", false, 0, 0}, {"=5", false, 0, 0},                  {"12345=1", false, 0, 0},
    };
    for (const Case& k : cases) {
        auto s = ParseVariableSetting(k.text);
        ASSERT_EQ(s.has_value(), k.ok) << k.text;
        if (!k.ok) continue;
        EXPECT_EQ(s->variable, k.variable) << k.text;
        EXPECT_EQ(s->value, k.value) << k.text;
    }
}

}  // namespace
}  // namespace quorvel
