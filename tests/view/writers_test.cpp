#include <gtest/gtest.h>

#include <set>
#include <utility>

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

// A routine called twice that draws a face with VecPoints' normals, a red
// line, a green dot and a blue light.
std::vector<std::uint8_t> EverythingCode() {
    CodeBuilder c = Entry(8);
    c.Call("part").Op(0x33).Disp16("part").Int16(0).Int16(0).Int16(16384).Return();
    c.Label("part").Op(0x29).Word(0).Word(3);
    for (auto [x, y] : {std::pair{0, 0}, {256, 0}, {256, 256}})
        c.Int16(static_cast<std::int16_t>(x)).Int16(static_cast<std::int16_t>(y)).Int16(0).Int16(0).Int16(0).Int16(-32767);
    c.SurfaceColor(0x09, 0xF0);
    c.Op(0x1D).Word(3).Int16(0).Int16(0).Int16(-32767).Int16(0).Int16(0).Int16(0).Word(0).Word(1).Word(2);
    c.Op(0x2E).Byte(0xFF).Byte(0xEF).Byte(0).Byte(0);  // RGBLColor red
    c.Op(0x0F).Int16(0).Op(0x10).Int16(1);
    c.Op(0x2D).Byte(0).Byte(0xEF).Byte(0xFF).Byte(0);  // RGBSColor green
    c.Op(0x37).Int16(0).Int16(512).Int16(0);
    c.Op(0xB2).Word(0).Float(0).Float(768).Float(0).Int32(0).Float(1).Float(1);
    c.Byte(0xFF).Byte(0).Byte(0).Byte(0).Float(0).Float(0).Float(0);  // c0 is blue
    c.Return();
    return c.Build();
}

TEST(ObjWriter, PointsLinesNormalsAndEachVisitOfAPartAreWritten) {
    auto m = Open(EverythingCode());
    ASSERT_TRUE(m->ok);
    Drawing d = m->Draw();
    ASSERT_EQ(d.points.size(), 4u);
    ObjFiles files = DrawingToObj(d, "all.mtl", "all.mdl");
    auto obj = viewtest::ReadObj(files.obj, files.mtl);
    ASSERT_EQ(obj.error, "") << files.obj;
    ASSERT_EQ(obj.faces.size(), 2u);
    ASSERT_EQ(obj.lines.size(), 2u);
    ASSERT_EQ(obj.points.size(), 4u);
    // Two groups, one per call of the routine, the second named for its visit.
    const std::string part = OffsetLabel(d.parts.at(0).offset).substr(1);
    EXPECT_EQ(obj.groupOrder, (std::vector<std::string>{part, part + "_2"}));
    EXPECT_EQ(obj.faces[0].group, part);
    EXPECT_EQ(obj.faces[1].group, part + "_2");
    // Normals: towards -z in the model, +z in the file; turned to -x the second time.
    ASSERT_EQ(obj.faces[0].vn.size(), 3u);
    EXPECT_EQ(obj.vn[obj.faces[0].vn[0] - 1], (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(obj.vn[obj.faces[1].vn[0] - 1], (std::vector<double>{-1, 0, 0}));
    // Lines and points in their own colours, not the last face's.
    EXPECT_EQ(obj.diffuse.at(obj.lines[0].material), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(obj.diffuse.at(obj.points[0].material), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(obj.diffuse.at(obj.points[1].material), (std::vector<double>{0, 0, 1}));
    EXPECT_NE(obj.lines[0].material, obj.faces[0].material);
}

// Names with line breaks or other control characters stay on their line.
TEST(ObjWriter, TitleAndLibraryNameStayOnTheirLines) {
    auto m = Open(EverythingCode());
    ObjFiles files = DrawingToObj(m->Draw(), "a\nb.mtl", "two\nlines\r.mdl");
    auto obj = viewtest::ReadObj(files.obj, files.mtl);
    EXPECT_EQ(obj.error, "");
    EXPECT_EQ(obj.mtllibs, 1u);
    EXPECT_NE(files.obj.find("mtllib a_b.mtl\n"), std::string::npos);
    EXPECT_EQ(files.mtl.rfind("# two_lines_.mdl\n", 0), 0u);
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
        EXPECT_EQ(svg.find("Too much for one sheet"), std::string::npos);
        EXPECT_NE(svg.find(OffsetLabel(d.parts[0].offset) + "  "), std::string::npos);  // the legend
    }
}

// A title of any bytes is XML text: markup escaped, and what is not UTF-8
// (or a control character XML does not allow) replaced by U+FFFD.
TEST(SvgWriter, AnyTitleIsXmlText) {
    const std::string replaced = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain.mdl", "plain.mdl"},
        {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"caf\xE9.mdl", "caf" + replaced + ".mdl"},                  // Latin-1
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9"},  // UTF-8 kept
        {"\xC0\xAF", replaced + replaced},                           // an overlong "/"
        {"\xED\xA0\x80", replaced + replaced + replaced},            // a surrogate
        {"\xEF\xBF\xBF", replaced + replaced + replaced},            // U+FFFF
        {"\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},  // past U+10FFFF
        {"cut \xE2\x82", "cut " + replaced + replaced},              // a sequence cut short
        {std::string("nul\0bell\x07", 9), "nul" + replaced + "bell" + replaced},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(XmlText(k.in), k.out) << k.in;
        SvgOptions o;
        o.title = k.in;
        EXPECT_EQ(viewtest::XmlProblem(DrawingToSvg(Drawing{}, o)), "") << k.in;
    }
}

// Faces titled by their part and the line of the listing that drew them.
TEST(SvgWriter, FaceTitlesNameThePartAndTheListingLine) {
    auto m = Open(BoxCode());
    Drawing d = m->Draw();
    const DrawnPolygon& face = d.polygons.at(2);
    const std::string part = OffsetLabel(d.parts.at(0).offset);
    std::vector<ListingLine> lines = {{face.offset - 22, 40}, {face.offset, 41}, {face.offset + 22, 42}};
    EXPECT_EQ(FaceTitle(d, face, lines), "part " + part + ", listing line 41");
    EXPECT_EQ(FaceTitle(d, face, {}), OffsetLabel(face.offset));
    SvgOptions o;
    o.listing = lines;
    EXPECT_NE(DrawingToSvg(d, o).find("<title>part " + part + ", listing line 41</title>"), std::string::npos);
}

DrawnVertex At(double x, double y, double z) {
    DrawnVertex v;
    v.at = {x, y, z};
    return v;
}

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The same face drawn over and over is one element; a drawing bigger than
// the sheet's budget keeps each view's largest faces, and says so.
TEST(SvgWriter, TheSheetStaysWithinItsBudget) {
    Drawing repeated;
    DrawnPolygon face;
    face.vertices = {At(0, 0, 0), At(1, 0, 0), At(1, 1, 0)};
    for (int k = 0; k < 5000; ++k) repeated.polygons.push_back(face);
    std::string svg = DrawingToSvg(repeated, {});
    EXPECT_EQ(CountOf(svg, "<polygon"), 4u);
    EXPECT_EQ(svg.find("Too much"), std::string::npos);

    Drawing many;
    for (int k = 0; k < 4000; ++k) {
        DrawnPolygon f;
        const double x = k % 63, y = k / 63, size = k == 1234 ? 20 : 0.5;
        f.vertices = {At(x, y, x), At(x + size, y, x), At(x + size, y + size, x + size), At(x, y + size, x)};
        f.offset = k;
        many.polygons.push_back(f);
    }
    SvgOptions o;
    o.budget = 100'000;
    svg = DrawingToSvg(many, o);
    EXPECT_EQ(viewtest::XmlProblem(svg), "");
    EXPECT_LT(svg.size(), o.budget + 8'000);
    EXPECT_NE(svg.find("Too much for one sheet"), std::string::npos);
    EXPECT_NE(svg.find("Front: "), std::string::npos);
    EXPECT_NE(svg.find(" of 4,000 faces"), std::string::npos);
    // The big face is in every view.
    EXPECT_EQ(CountOf(svg, "<title>" + OffsetLabel(1234) + "</title>"), 4u);
}

TEST(SvgWriter, AnEmptyDrawingStillMakesADocument) {
    EXPECT_EQ(viewtest::XmlProblem(DrawingToSvg(Drawing{}, {})), "");
}

}  // namespace
}  // namespace quorvel
