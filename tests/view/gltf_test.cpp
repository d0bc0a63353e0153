#include <gtest/gtest.h>

#include "gltf_check.hpp"
#include "view/gltf_writer.hpp"
#include "view_fixture.hpp"

namespace quorvel {
namespace {

using testkit::CodeBuilder;
using viewtest::Entry;
using viewtest::Open;

constexpr std::uint16_t kWheels = 0x6E;

// A fixed face, a leg drawn while the gear is down, and a wheel (a dot)
// that swings with the gear's variable.
std::vector<std::uint8_t> GearCode() {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.Poly(0, 0, 32767, 0, {0, 1, 2});
    c.Call("gear");
    c.Op(0x46).Disp16("wheel").Int16(0).Int16(0).Int16(0);
    c.Int16(0).Word(kWheels).Int16(0).Word(0).Int16(0).Word(0);
    c.Return();
    c.Label("gear").Points(0, {{0, 0, 0}, {0, -256, 0}, {0, -256, 64}});
    c.IfVarRange("up", kWheels, 1, 16384).Poly(0, 0, 32767, 0, {0, 1, 2}).Label("up").Return();
    c.Label("wheel").Op(0x37).Int16(0).Int16(0).Int16(256).Return();
    return c.Build();
}

// Faces and points visible at a frame: nodes shown by default unless a
// channel hides them then, and hidden ones a channel shows.
std::pair<std::size_t, std::size_t> Visible(const viewtest::GltfContent& g, const viewtest::Json& animation, std::size_t frame) {
    const auto& r = g.root;
    std::vector<bool> shown;
    for (const auto& n : r["nodes"].items) shown.push_back(!n.Has("scale"));
    for (const auto& c : animation["channels"].items) {
        auto scale = g.Floats(animation["samplers"][c["sampler"].Index()]["output"].Index());
        shown[c["target"]["node"].Index()] = scale[3 * frame] == 1.0f;
    }
    std::size_t faces = 0, points = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        for (const auto& p : r["meshes"][r["nodes"][i]["mesh"].Index()]["primitives"].items) {
            if (p["mode"].number == 4) faces += r["accessors"][p["indices"].Index()]["count"].Index() / 3;
            if (p["mode"].number == 0) points += r["accessors"][p["attributes"]["POSITION"].Index()]["count"].Index();
        }
    }
    return {faces, points};
}

TEST(GltfWriter, TheGearsTravelIsAnAnimation) {
    auto m = Open(GearCode());
    ASSERT_TRUE(m->ok);
    std::vector<VariableAnimation> animations = {{"#wheels", kWheels, {0, 8192, 16384}}, {"#flaps", 0x6C, {0, 16384}}};
    std::vector<Vec3> wheelAt;
    FrameDrawer draw = [&](const VariableAnimation& a, std::size_t frame) {
        Drawing d = m->Draw(viewtest::With(a.variable, a.values[frame]));
        if (a.variable == kWheels) wheelAt.push_back(d.points.at(0).at);
        return d;
    };
    GltfScene scene = DrawingsToGltf(m->Draw(), animations, draw);
    auto g = viewtest::ReadGltf(scene.json);
    ASSERT_EQ(g.error, "") << scene.json;
    // The flaps change nothing this model draws: no animation for them.
    EXPECT_EQ(scene.animated, std::vector<std::string>{"#wheels"});
    ASSERT_EQ(g.root["animations"].items.size(), 1u);
    const auto& wheels = g.root["animations"][0];
    EXPECT_EQ(wheels["name"].text, "#wheels");
    for (const auto& s : wheels["samplers"].items) {
        EXPECT_EQ(s["interpolation"].text, "STEP");
        EXPECT_EQ(g.Floats(s["input"].Index()), (std::vector<float>{0, 1, 2}));
    }
    // Gear up: the leg is gone; half way and down: the leg is there; the
    // wheel (one point) at every frame.
    EXPECT_EQ(Visible(g, wheels, 0), (std::pair<std::size_t, std::size_t>{1, 1}));
    EXPECT_EQ(Visible(g, wheels, 1), (std::pair<std::size_t, std::size_t>{2, 1}));
    EXPECT_EQ(Visible(g, wheels, 2), (std::pair<std::size_t, std::size_t>{2, 1}));
    // The wheel swung from ahead of the axle to below it; glTF's x is the model's turned round.
    ASSERT_EQ(wheelAt.size(), 3u);
    EXPECT_NEAR(wheelAt[0].z, 1, 1e-6);
    EXPECT_NEAR(wheelAt[2].y, -1, 1e-6);
}

TEST(GltfWriter, TheBoundLeavesLaterFramesOut) {
    auto m = Open(GearCode());
    std::vector<VariableAnimation> animations = {{"#wheels", kWheels, {0, 16384}}};
    FrameDrawer draw = [&](const VariableAnimation& a, std::size_t frame) {
        return m->Draw(viewtest::With(a.variable, a.values[frame]));
    };
    GltfScene scene = DrawingsToGltf(m->Draw(), animations, draw, 7);
    EXPECT_TRUE(scene.cut);
    EXPECT_EQ(viewtest::ReadGltf(scene.json).error, "");
    EXPECT_EQ(viewtest::ReadGltf(DrawingsToGltf(Drawing{}, {}, draw).json).error, "");
}

}  // namespace
}  // namespace quorvel
