// The first pass: sizes of statements (seen through the labels after them)
// and the statements it rejects before any byte is written.
#include <gtest/gtest.h>

#include "library/assembler/label_table.hpp"
#include "pass_fixture.hpp"

namespace quorvel::library::test {
namespace {

struct SizeCase {
    const char* name;
    // Source text handed to the first pass, followed by the label ":after".
    std::string statement;
    // The expected location counter after the statement, in bytes, which is the offset the
    // following label receives.
    std::int32_t size;
};

class FirstPassSize : public ::testing::TestWithParam<SizeCase> {};

// The label after the statement sits at the statement's size.
TEST_P(FirstPassSize, LabelAfterStatement) {
    const auto& c = GetParam();
    // The sentinel " " sorts below ":after", and ":after" is the only real label, so it must be
    // the last entry in the sorted table.
    auto r = RunPasses({c.statement, ":after"});
    ASSERT_TRUE(r.firstPassOk) << ::testing::PrintToString(r.log);
    ASSERT_EQ(r.labels.back().name, ":after");
    EXPECT_EQ(r.labels.back().offset, c.size);
}

// Header, latrange, a ";set" line and an area of a type not listed here all leave the label at
// offset 0. Data statements grow by element size: dbd by 1, dwx by 2 and dr4 by 4 per value. A
// five-character loadbitmap name gives 18 bytes and a six-character name gives 20.
INSTANTIATE_TEST_SUITE_P(
    Statements, FirstPassSize,
    ::testing::Values(
        SizeCase{"Header", "header( 1 n47 n48 w122 w121 )", 0}, SizeCase{"LatRange", "latrange( n47 n48 )", 0},
        SizeCase{"Set", ";set( buf 256 )", 0}, SizeCase{"Area4", "area( 4 0 0 0 )", 11},
        SizeCase{"AreaB", "area( b 0 0 0 )", 12}, SizeCase{"Area9", "area( 9 0 0 0 )", 14},
        SizeCase{"AreaOther", "area( 3 0 0 0 )", 0}, SizeCase{"LightP", "light( p 0 1 2 3 4 5 6 0xff 1 2 3 0 90 )", 44},
        SizeCase{"VectorJumpM", "vectorjump( :[0] m 1 2 3 0.5 )", 14},
        SizeCase{"TransformMatA", "transform_mat( a 0 0 0 0 0 0 )", 50},
        SizeCase{"RefPtAbs", "refpt( abs :[0] 1 2 1.0 n47 w122 100.0 )", 32},
        SizeCase{"RefPtAgl", "refpt( agl :[0] 1 2 1.0 n47 w122 )", 32},
        SizeCase{"RefPtNsi", "refpt( nsi :[0] 1 2 0x4c )", 12},
        SizeCase{"PolyFourPoints", "poly( m 0 0 1 0.5 1 2 3 4 )", 22},
        SizeCase{"TexPolyThreeVertices", "texpoly( m 0 0 1 0.5 1 2 3 4 5 6 7 8 9 )", 32},
        SizeCase{"VecPolyTwoPoints", "vecpoly( m 1 2 3 4 5 6 7 8 )", 20},
        SizeCase{"PointsTwo", "points( 0 1 2 3 4 5 6 )", 18},
        SizeCase{"VecPointsOne", "vecpoints( 0 1 2 3 4 5 6 )", 18},
        SizeCase{"DrawTriList", "drawtrilist( 0 0 1 2 )", 14},
        SizeCase{"VertexListTwo", "vertexlist( 0 1 2 3 4 5 6 7 8 1 2 3 4 5 6 7 8 )", 72},
        SizeCase{"TextureListOne", "texturelist( 0 5 0xff 1 2 3 0 0.5 \"a.bmp\" )", 88},
        SizeCase{"LoadBitmapOdd", "loadbitmap( 1 0 0x01 2 3 4 \"abcde\" )", 18},
        SizeCase{"LoadBitmapEven", "loadbitmap( 1 0 0x01 2 3 4 \"abcdef\" )", 20},
        SizeCase{"Dbd", "dbd( 1 2 3 )", 3}, SizeCase{"Dwx", "dwx( 1 2 3 )", 6}, SizeCase{"Dr4", "dr4( 1 2 )", 8},
        SizeCase{"InterpolateData", "interpolatedata( 0 1 2 3 4 5 1 7 8 )", 18},
        SizeCase{"AnimTransData", "animtransdata( 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 1 1 2 3 4 )", 88},
        SizeCase{"AnimRotateData", "animrotatedata( 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 0 )", 72},
        SizeCase{"EndACountsItsEndWord", "enda", 2}, SizeCase{"CallLibObj", "calllibobj( 1 0x1 0x2 0x3 0x4 )", 20},
        SizeCase{"TransformCall", "transformcall( :[0] 1 2 3 0 4c 0 4e 0 6a )", 22}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstPass, EndARecordsAreaLength) {
    // The area length is 4 from the two statements before enda. The end word that enda adds, 2
    // bytes in the size table above, is not counted in it.
    auto r = RunPasses({"nop", "nop", "enda"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.areaLength, 4);
}

TEST(FirstPass, RejectedStatementsWriteNoOutput) {
    // A statement the first pass cannot read and a jump to a label that is never defined both
    // count as errors here, and either one is enough to stop the second pass from running.
    auto r = RunPasses({"nop", "bogus(", "jump( :nowhere )"});
    EXPECT_FALSE(r.firstPassOk);
    EXPECT_TRUE(r.bytes.empty());  // the second pass never ran
}

TEST(FirstPass, MissingParameterTakesNextLine) {
    // "call(" without its label reads the next line as its continuation; that
    // line is then not a statement of its own.
    auto r = RunPasses({"call( )", "nop", "return"});
    EXPECT_EQ(r.log, std::vector<std::string>{"Error in Line 2 -  call(   \")\" expected - ? invalid no of parameters"});
}

}  // namespace
}  // namespace quorvel::library::test
