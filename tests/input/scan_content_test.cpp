// What the walk collects: texture names, parts and extents, scale, and what a
// second model opened with the same session must not inherit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_builder.hpp"
#include "large_model.hpp"
#include "scan_fixture.hpp"

namespace quorvel {
namespace {

using scantest::kFsdsBase;
using scantest::Scan;
using testkit::CodeBuilder;

// Adds the builder offset to the layout 7 code start, giving the absolute file offset that parts
// and targets record.
std::int32_t At(const CodeBuilder& b, const char* label) {
    return kFsdsBase + static_cast<std::int32_t>(b.OffsetOf(label));
}

// Returns the builder so calls can chain; from the point-list cases below, each Nop takes two
// bytes.
CodeBuilder& Nops(CodeBuilder& b, int n) {
    for (int i = 0; i < n; ++i) b.Nop();
    return b;
}

// Writes a 0xB7 texture list: the entry count, then per entry fixed fields and a name padded with
// zero bytes to 64, 80 bytes per entry in all.
CodeBuilder& TextureList(CodeBuilder& b, const std::vector<std::string>& names) {
    b.Op(0xB7).Word(static_cast<std::uint16_t>(names.size())).Int32(0);
    for (const auto& n : names) b.Word(0x80).Word(0).Byte(1).Byte(2).Byte(3).Byte(4).Int32(0).Float(1).Chars(n, 64, '\0');
    return b;
}

TEST(ScanTextures, NamesAreDistinctAndSortedWithoutRegardToCase) {
    CodeBuilder b;
    b.Perspective();
    b.Bitmap("FUSE", ".BMP").Bitmap("fuse", ".bmp").Bitmap(" tail", ".bmp");
    b.Op(0x18).Int16(0).Int16(0).Int16(0).Int16(0).Chars("wing", 8, '\0').Chars(".bmp", 4).Word(0);
    b.LoadBitMap(0, 1, 0, 0, 0, 0, "Wing.bmp").LoadBitMap(0, 1, 0, 0, 0, 0, "wing.bmp");
    b.LoadBitMap(0, 1, 0, 0, 0, 0, "Wing.bmp").LoadBitMap(0, 1, 0, 0, 0, 0, "Alpha.bmp");
    b.LoadBitMap(0, 1, 0, 0, 0, 0, "");  // length 12: an empty name
    TextureList(b, {"Body.bmp", "Alpha.bmp"});
    b.Return();
    auto r = Scan(b.Build());
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    EXPECT_EQ(r->s.standardTextures,
              (std::vector<std::string>{" Std. Texture Files", "fuse.bmp", "tail.bmp", "wing.bmp"}));
    EXPECT_EQ(r->s.bitmapTextures, (std::vector<std::string>{" LoadBitmap( ) Texture Files", "", "Alpha.bmp",
                                                             "Body.bmp", "Wing.bmp", "wing.bmp"}));
}

TEST(ScanTextures, TextureListNameStopsAtItsEntry) {
    // A name with no zero byte in its 64 bytes does not run into the next entry.
    CodeBuilder b;
    b.Perspective();
    TextureList(b, {std::string(64, 'A'), "B.bmp"});
    b.Return();
    auto r = Scan(b.Build());
    ASSERT_TRUE(r->ok);
    EXPECT_EQ(r->s.bitmapTextures,
              (std::vector<std::string>{" LoadBitmap( ) Texture Files", std::string(64, 'A'), "B.bmp"}));
}

TEST(ScanParts, DrawTriListTakesItsExtentsFromTheVertexList) {
    CodeBuilder b;
    b.Perspective();
    const float v[8][3] = {{100, -50, 200}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                           {2.5f, -3.5f, 10}, {-7, 4, 20.5f}, {1, 1, 21.5f}};
    // A 0xB5 VertexList of eight entries, each eight floats with x, y, z first.
    b.Op(0xB5).Word(8).Int32(0);
    for (const auto& e : v) b.Float(e[0]).Float(e[1]).Float(e[2]).Float(0).Float(0).Float(0).Float(0).Float(0);
    // The triangle list uses vertices 5 to 7: x 2.5, -7, 1; y -3.5, 4, 1; z 10, 20.5, 21.5, which
    // gives the rounded extents checked below.
    b.Label("tri").Op(0xB9).Int16(5).Int16(3).Word(3).Word(0).Word(1).Word(2);
    b.Return();
    auto r = Scan(b.Build());
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    ASSERT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 1);
    const PartRecord& p = r->s.parts[0];
    EXPECT_EQ(p.offset, At(b, "tri"));
    EXPECT_EQ(p.pointCount, 3);
    // Halves round to even: 2.5 -> 2, -3.5 -> -4, 20.5 -> 20, 21.5 -> 22.
    EXPECT_EQ(p.port, -7);
    EXPECT_EQ(p.starboard, 2);
    EXPECT_EQ(p.bottom, -4);
    EXPECT_EQ(p.top, 4);
    EXPECT_EQ(p.aft, 10);
    EXPECT_EQ(p.fore, 22);
    // The model extents come from the VertexList, including the origin.
    EXPECT_EQ(r->s.minX, -7);
    EXPECT_EQ(r->s.maxX, 100);
    EXPECT_EQ(r->s.minY, -50);
    EXPECT_EQ(r->s.minZ, 0);
    EXPECT_EQ(r->s.maxZ, 200);
    EXPECT_EQ(r->s.maxPartPoints, 3);
    auto t = r->Targets();
    // The triangle list's own offset is recorded as a target.
    EXPECT_NE(std::find(t.begin(), t.end(), At(b, "tri")), t.end());
}

TEST(ScanParts, NormalisedAndSortedForeFirstKeepingWalkOrderOnTies) {
    CodeBuilder b;
    b.Perspective();
    b.Label("a").Points(0, {{-5, -10, 100}, {5, 20, 50}});
    b.Label("b").Points(0, {{-1, 10, 300}, {1, 12, 0}});
    // The ten-byte fixed header plus two six-word entries make the 0x29 part: x 3 and 4, y 0, z
    // 100 and 80.
    b.Label("c").Op(0x29).Word(0).Word(2);  // VecPoints: x y z and a normal per entry
    b.Int16(3).Int16(0).Int16(100).Int16(0).Int16(0).Int16(1);
    b.Int16(4).Int16(0).Int16(80).Int16(0).Int16(0).Int16(1);
    Nops(b, 260).Return();
    auto r = Scan(b.Build());
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 3);
    EXPECT_EQ(r->s.maxPartPoints, 2);
    // The raw lowest y is -10 and the largest z is 300: heights gain 10 and fore/aft become 300
    // minus z, so a at z 100..50 becomes fore 200, aft 250; x is not shifted.
    NormalisePartExtents(r->s);
    EXPECT_EQ(r->s.minY, 10);
    struct Expected {
        const char* label;
        std::int32_t fore, aft, bottom, top, port, starboard;
    } expected[] = {
        {"b", 0, 300, 20, 22, -1, 1},
        {"a", 200, 250, 0, 30, -5, 5},
        {"c", 200, 220, 10, 10, 3, 4},  // same fore as a: stays after it
    };
    for (std::size_t k = 0; k < 3; ++k) {
        const PartRecord& p = r->s.parts[k];
        const Expected& e = expected[k];
        EXPECT_EQ(p.offset, At(b, e.label)) << k;
        EXPECT_EQ(p.fore, e.fore) << k;
        EXPECT_EQ(p.aft, e.aft) << k;
        EXPECT_EQ(p.bottom, e.bottom) << k;
        EXPECT_EQ(p.top, e.top) << k;
        EXPECT_EQ(p.port, e.port) << k;
        EXPECT_EQ(p.starboard, e.starboard) << k;
    }
}

// VertexList reals far beyond 16 bits give extents at the 32-bit limits;
// making them relative must not overflow.
TEST(ScanParts, ExtentsAtTheLimitsOfThirtyTwoBits) {
    CodeBuilder b;
    b.Perspective();
    const float v[3][3] = {{-3e9f, -3e9f, 3e9f}, {3e9f, 3e9f, -25625}, {0, 0, -3e9f}};
    b.Op(0xB5).Word(3).Int32(0);
    for (const auto& e : v) b.Float(e[0]).Float(e[1]).Float(e[2]).Float(0).Float(0).Float(0).Float(0).Float(0);
    b.Op(0xB9).Int16(1).Int16(2).Word(3).Word(0).Word(1).Word(0);
    b.Return();
    auto r = Scan(b.Build());
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    ASSERT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 1);
    EXPECT_EQ(r->s.maxZ, INT32_MAX);
    EXPECT_EQ(r->s.minY, INT32_MIN);
    NormalisePartExtents(r->s);
    // Negating INT32_MIN would overflow, so the stored minY is held at INT32_MAX.
    EXPECT_EQ(r->s.minY, INT32_MAX);
    const PartRecord& p = r->s.parts[0];
    // The part holds vertices 1 and 2: z from the lower limit to -25625.
    EXPECT_EQ(p.fore, INT32_MAX);  // maxZ + 25625, held at the limit
    EXPECT_EQ(p.aft, INT32_MAX);
    EXPECT_EQ(p.top, INT32_MAX);
    EXPECT_EQ(p.bottom, INT32_MAX);
}

// For one point the 12-byte list starts 502 bytes from the end with 245 two-byte units after it;
// for 100 points only x 0 to 20 lie far enough from the end, so maxX is 20 even when the list is
// not a part.
TEST(ScanParts, PointListsNearTheEndOfTheBlock) {
    struct Case {
        int points;
        int nopsAfter;
        bool isPart;
        std::int32_t maxX;  // points at or past 490 bytes before the end are left out
    } cases[] = {
        {1, 245, true, 0},     // starts 502 bytes before the end
        {1, 244, false, 0},    // starts 500 bytes before the end
        {100, 7, true, 20},    // ends 14 bytes before the end
        {100, 6, false, 20},   // ends 12 bytes before the end
    };
    for (const auto& c : cases) {
        CodeBuilder b;
        b.Perspective();
        std::vector<testkit::Vertex> pts;
        for (int k = 0; k < c.points; ++k) pts.push_back({static_cast<std::int16_t>(k), 1, 1});
        b.Label("p").Points(0, pts);
        // The Return counts as the last of nopsAfter.
        Nops(b, c.nopsAfter - 1).Return();
        auto r = Scan(b.Build());
        ASSERT_TRUE(r->ok);
        EXPECT_EQ(static_cast<std::int32_t>(r->s.parts.size()), c.isPart ? 1 : 0) << c.points << "/" << c.nopsAfter;
        EXPECT_EQ(r->s.maxX, c.maxX) << c.points << "/" << c.nopsAfter;
        auto t = r->Targets();
        // The list's offset is a target in every case, whether it counts as a part or not.
        EXPECT_NE(std::find(t.begin(), t.end(), At(b, "p")), t.end());
    }
}

// Up to exponent 16 the units per metre are 65536 halved once per step; exponents above that and
// negative ones follow the table; units per foot are that times 0.3048, so 65536 gives 19975.37.
TEST(ScanScale, UnitsPerMetreAndFoot) {
    struct Case {
        std::int16_t exponent;
        std::int32_t perMetre;
    } cases[] = {
        {0, 65536}, {4, 4096}, {8, 256}, {16, 1}, {-3, 65536},
        {17, 1}, {31, 1},                     // would halve down to 0
        {32, 65536},                          // would divide by zero
        {33, 65536}, {34, 32768}, {36, 16384},
    };
    for (const auto& c : cases) {
        auto f = ScaleFromExponent(c.exponent);
        EXPECT_EQ(f.unitsPerMetre, c.perMetre) << c.exponent;
        EXPECT_FLOAT_EQ(f.unitsPerFoot, static_cast<float>(c.perMetre * 0.3048)) << c.exponent;
    }
    EXPECT_FLOAT_EQ(ScaleFromExponent(0).unitsPerFoot, 19975.373f);
}

// s1 and s2 run before the first PBHCall, so the exponent is 4 and 65536 / 16 = 4096; s3 after it
// and the second call change nothing.
TEST(ScanScale, LastSetScaleXBeforeTheFirstPbhCallWins) {
    CodeBuilder b;
    b.Perspective().SetScaleX("s1", 0, 0, 2).Label("s1").SetScaleX("s2", 0, 0, 4).Label("s2");
    b.PbhCall("main", 0x1C).PbhCall("other", 0x1C).SetScaleX("s3", 0, 0, 9).Label("s3").Return();
    b.Label("main").Return().Label("other").Return();
    auto r = Scan(b.Build());
    ASSERT_TRUE(r->ok);
    EXPECT_EQ(r->s.scaleExponent, 4);
    EXPECT_EQ(r->s.scaleUnitsPerMetre, 4096);
    EXPECT_EQ(r->s.firstPbhCallTarget, At(b, "main"));
}

// Run reuses the same session, so each value checked below must be reset by the identify and scan
// steps, not kept from the first model.
TEST(ScanSession, ASecondModelInheritsNothing) {
    CodeBuilder first;
    first.Perspective().SetScaleX("s", 0, 0, 4).Label("s").PbhCall("main", 0x1C).Return();
    first.Label("main").Bitmap("a", ".bmp").Points(0, {{1, -2, 3}});
    Nops(first, 260).Return();
    auto r = Scan(first.Build());
    ASSERT_TRUE(r->ok);
    ASSERT_EQ(r->s.scaleExponent, 4);
    ASSERT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 1);

    // No SetScaleX, no PBHCall: the program's start values, and the whole
    // block is main code.
    r->Run(testkit::BuildModel(7, CodeBuilder().Perspective().Return().Build()));
    ASSERT_TRUE(r->ok);
    EXPECT_EQ(r->s.scaleExponent, 0);
    EXPECT_EQ(r->s.scaleUnitsPerMetre, 65536);
    // With no PBHCall the first call target falls back to the code start.
    EXPECT_EQ(r->s.firstPbhCallTarget, kFsdsBase);
    EXPECT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 0);
    EXPECT_EQ(r->s.minY, 0);
    EXPECT_EQ(r->s.standardTextures.size(), 1u);

    // Layout 1 carries its scale in the header.
    testkit::ModelOptions o;
    o.scaleExponent = 5;
    // For layout 1 the header's exponent 5 gives 65536 / 32 = 2048, and the first call target is
    // the layout 1 value checked below rather than kFsdsBase.
    r->Run(testkit::BuildModel(1, CodeBuilder().Perspective().Return().Build(), o));
    ASSERT_TRUE(r->ok);
    EXPECT_EQ(r->s.scaleExponent, 5);
    EXPECT_EQ(r->s.scaleUnitsPerMetre, 2048);
    EXPECT_EQ(r->s.firstPbhCallTarget, 5352);
}

// The generated code must scan without any message or table overflow; its 41 standard entries are
// the heading plus 40 distinct names.
TEST(ScanLargeModel, AMegabyteOfCodeFitsEveryTable) {
    auto code = testkit::BuildLargeModelCode(1000000);
    ASSERT_GE(code.size(), 1000000u);
    auto r = Scan(code);
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    EXPECT_TRUE(r->ui.messages.empty());
    EXPECT_EQ(r->s.mdlFormat, 7);
    EXPECT_GT(static_cast<std::int32_t>(r->s.parts.size()), 100);
    EXPECT_LT(r->s.TargetCount(), 4000);
    EXPECT_EQ(r->s.scaleExponent, 8);
    EXPECT_EQ(r->s.standardTextures.size(), 41u);
}

}  // namespace
}  // namespace quorvel
