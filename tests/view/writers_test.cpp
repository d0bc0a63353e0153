#include <gtest/gtest.h>

#include <set>

#include "obj_reader.hpp"
#include "sample_aircraft.hpp"
#include "view/obj_writer.hpp"
#include "view/svg_writer.hpp"
#include "view_fixture.hpp"
#include "xml_check.hpp"

namespace quorvel {
namespace {

using testkit::CodeBuilder;
using viewtest::Entry;
using viewtest::Open;

std::vector<std::uint8_t> BoxCode() {
    CodeBuilder c = Entry(8);
    c.Points(0, viewtest::BoxPoints(256));
    c.SurfaceColor(0x09, 0xF0);
    viewtest::BoxFaces(c);
    c.Return();
    return c.Build();
}

TEST(ObjWriter, ABoxExportsExactlyItsEightVerticesAndSixFaces) {
    auto m = Open(BoxCode());
    ASSERT_TRUE(m->ok);
    ObjFiles files = DrawingToObj(m->Draw(), "box.mtl", "box.mdl");
    auto obj = viewtest::ReadObj(files.obj, files.mtl);
    ASSERT_EQ(obj.error, "");
    ASSERT_EQ(obj.v.size(), 8u);
    ASSERT_EQ(obj.faces.size(), 6u);
    std::set<std::vector<double>> corners(obj.v.begin(), obj.v.end());
    for (double x : {0.0, 1.0})
        for (double y : {0.0, 1.0})
            for (double z : {0.0, -1.0}) EXPECT_TRUE(corners.count({x, y, z})) << x << " " << y << " " << z;
    std::set<std::size_t> used;
    for (const auto& f : obj.faces) {
        EXPECT_EQ(f.v.size(), 4u);
        used.insert(f.v.begin(), f.v.end());
    }
    EXPECT_EQ(used.size(), 8u);
    EXPECT_EQ(obj.groups.size(), 1u);
}

// With z turned round for a right-handed file, faces that the code winds
// clockwise seen from outside wind counter-clockwise there, so the normal
// from the OBJ's own winding points out of the box.
TEST(ObjWriter, FacesFaceOutwards) {
    auto m = Open(BoxCode());
    ASSERT_TRUE(m->ok);
    ObjFiles files = DrawingToObj(m->Draw(), "box.mtl", "box.mdl");
    auto obj = viewtest::ReadObj(files.obj, files.mtl);
    ASSERT_EQ(obj.error, "");
    for (const auto& f : obj.faces) {
        auto p = [&](std::size_t k) { return obj.v[f.v[k] - 1]; };
        double a[3], b[3], centre[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = p(1)[i] - p(0)[i], b[i] = p(2)[i] - p(0)[i];
            centre[i] = (p(0)[i] + p(2)[i]) / 2 - (i == 2 ? -0.5 : 0.5);  // from the box's centre
        }
        double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0);
    }
}

TEST(ObjWriter, TexturedFacesNameTheirTexturesAndCoordinates) {
    CodeBuilder c = Entry(8);
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    c.LoadBitMap(0, 1, 0xFF, 0xEF, 0xFF, 0xFF, "Skin One.bmp");
    c.TexPoly(0, 0, 32767, 0, {{0, 0, 256}, {1, 256, 256}, {2, 256, 0}});
    c.Return();
    auto m = Open(c.Build());
    ASSERT_TRUE(m->ok);
    ObjFiles files = DrawingToObj(m->Draw(), "t.mtl", "t.mdl");
    auto obj = viewtest::ReadObj(files.obj, files.mtl);
    ASSERT_EQ(obj.error, "");
    ASSERT_EQ(obj.faces.size(), 1u);
    ASSERT_EQ(obj.faces[0].vt.size(), 3u);
    EXPECT_EQ(obj.textures, std::set<std::string>{"Skin One.bmp"});
    // The image's top row is v = 1 in the file; the face's vertices come in
    // reverse order.
    EXPECT_EQ(obj.vt[obj.faces[0].vt[2] - 1], (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(obj.vt[obj.faces[0].vt[0] - 1], (std::vector<double>{1.0, 1.0}));
}

TEST(SvgWriter, TheSampleDrawsAsWellFormedXmlInEveryView) {
    testkit::SampleOptions so;
    auto m = Open(testkit::BuildSampleAircraftCode(so));
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_GT(d.polygons.size(), 20u);
    for (std::optional<ViewSide> side :
         {std::optional<ViewSide>{}, std::optional{ViewSide::Front}, std::optional{ViewSide::Top}}) {
        SvgOptions o;
        o.only = side;
        o.title = "cub <&> \"sample\"";
        std::string svg = DrawingToSvg(d, o);
        EXPECT_EQ(viewtest::XmlProblem(svg), "");
        // Every face is there, once per view, with its instruction's label.
        std::size_t faces = 0;
        for (auto at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++faces;
        EXPECT_EQ(faces, d.polygons.size() * (side ? 1 : 4));
        EXPECT_NE(svg.find("<title>" + OffsetLabel(d.polygons[0].offset) + "</title>"), std::string::npos);
        EXPECT_NE(svg.find(OffsetLabel(d.parts[0].offset) + "  "), std::string::npos);  // the legend
    }
}

TEST(SvgWriter, AnEmptyDrawingStillMakesADocument) {
    EXPECT_EQ(viewtest::XmlProblem(DrawingToSvg(Drawing{}, {})), "");
}

}  // namespace
}  // namespace quorvel
