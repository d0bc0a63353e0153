// Both passes over single statements: the bytes each statement writes, and
// the log lines of rejected statements.
#include <gtest/gtest.h>

#include <cstring>

#include "code_builder.hpp"
#include "pass_fixture.hpp"

namespace quorvel::library::test {
namespace {

using testkit::CodeBuilder;

// Turns a brace list of C strings into the vector of strings that RunPasses and the case tables
// take, one element per source line.
std::vector<std::string> Lines(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// One encode case: the name the suite reports, the source lines run through both passes, and the
// exact bytes they must produce.
struct EncodeCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::uint8_t> expected;
};

// Lets a chained CodeBuilder temporary become bytes inside a brace initializer. Labels named in
// Label, Disp16 and Disp32 are resolved when Build runs.
std::vector<std::uint8_t> Bytes(const CodeBuilder& b) { return b.Build(); }

// Expected bytes come from CodeBuilder, not literal arrays, so label displacements and multi-byte
// values follow the builder's encoding and not hand-counted offsets. In the draw lists, the second
// word is one past the highest index and the third is the index count. For example, "5 1 7" gives
// 8 and 2, and the two triangles 0 1 2 / 2 3 0 give 4 and 6.
std::vector<EncodeCase> EncodeCases() {
    // Several cases pin down derived numbers. A distance of 0.500000 of 32767 is 16383.5, which
    // rounds half to even to 16384. Brightness 75.00 gives 0.75 * 32767 = 24575.25, written as
    // 24575. Angles 90 and -90 become 16384 and -16384, a quarter of 65536. In
    // LabelAfterEndAKeepsOffset the jump's four bytes plus the two-byte end word put :after at
    // displacement 6.
    return {
        {"CallBackwardsEightBytes", Lines({":l1", "nop", "nop", "nop", "nop", "call( :l1 )"}),
         Bytes(CodeBuilder().Label("l1").Nop().Nop().Nop().Nop().Call("l1"))},
        {"LabelJustBeforeJumpGivesZero", Lines({":a", "jump( :a )"}), Bytes(CodeBuilder().Op(0x0D).Int16(0))},
        {"DirectDisplacement", Lines({"varbase( :[1] )"}), Bytes(CodeBuilder().Op(0x89).Int32(1))},
        {"DirectNegativeDisplacement", Lines({"jump( :[-24] )"}), Bytes(CodeBuilder().Op(0x0D).Int16(-24))},
        {"Jump32Forward", Lines({"jump32( :x )", "return", ":x"}),
         Bytes(CodeBuilder().Op(0x88).Disp32("x").Return().Label("x"))},
        {"SetVarNamedVariable", Lines({"setvar( #rudder 1 )"}), Bytes(CodeBuilder().Op(0x26).Word(0x4C).Word(1))},
        {"SetVarHexVariable", Lines({"setvar( 0x007c 65535 )"}), Bytes(CodeBuilder().Op(0x26).Word(0x7C).Word(0xFFFF))},
        {"ShadedColorIs0x14", Lines({"shadedcolor( 0xf0 0x05 )"}), Bytes(CodeBuilder().Op(0x14).Byte(0xF0).Byte(0x05))},
        {"LineAndSurfaceColor", Lines({"linecolor( 0x01 0x02 )", "surfacecolor( 0x03 0x04 )"}),
         Bytes(CodeBuilder().Op(0x51).Byte(1).Byte(2).Op(0x52).Byte(3).Byte(4))},
        {"RgbsColorOrder", Lines({"rgbscolor( 0xf0 10 20 30 )"}),
         Bytes(CodeBuilder().Op(0x2D).Byte(10).Byte(0xF0).Byte(20).Byte(30))},
        {"RotatedCallAngles", Lines({":r", "rotatedcall( :r 90 0 -90 )"}),
         Bytes(CodeBuilder().Label("r").Op(0x33).Disp16("r").Int16(16384).Int16(0).Int16(-16384))},
        {"TransparencyAddsZeroWord", Lines({"transparency( 1 )"}), Bytes(CodeBuilder().Op(0x8F).Word(1).Word(0))},
        {"BrightnessRawValue", Lines({"brightness( 32767 )"}), Bytes(CodeBuilder().Op(0x30).Word(32767))},
        {"BrightnessPercentAsPrinted", Lines({"brightness( 100.00 )", "brightness( -100.00 )", "brightness( 75.00 )"}),
         Bytes(CodeBuilder().Op(0x30).Int16(32767).Op(0x30).Int16(-32767).Op(0x30).Int16(24575))},
        {"PointsAcrossLines", Lines({"points( 0    ; 2 points", "\t1\t2\t3\t; 0", "\t-4\t5\t6\t; 1", "\t )"}),
         Bytes(CodeBuilder().Points(0, {{1, 2, 3}, {-4, 5, 6}}))},
        {"VecPoints", Lines({"vecpoints( 7", "\t1\t2\t3\t4\t5\t6\t; 7", "\t)"}),
         Bytes(CodeBuilder().Op(0x29).Word(7).Word(1).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6))},
        {"LoadColorVariables", Lines({"loadshadedcolor( 0x12 )", "loadsurfacecolor( 4c )"}),
         Bytes(CodeBuilder().Op(0x66).Word(0x12).Op(0x65).Word(0x4C))},
        {"PolyDistanceHalfToEven", Lines({"poly( m 0 32767 0 0.500000 1 2 3 )"}),
         Bytes(CodeBuilder().Poly(0, 32767, 0, 16384, {1, 2, 3}))},
        {"TexPolyOverTwoLines", Lines({"texpoly( m 0 0 32767 1.000000", "   1 2 3   4 5 6   7 8 9 )"}),
         Bytes(CodeBuilder().TexPoly(0, 0, 32767, 32767, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}))},
        {"ShadedTexPoly", Lines({"shadedtexpoly( m 1 2 3 0.0 4 5 6 7 8 9 10 11 12 )"}),
         Bytes(CodeBuilder().TexPoly(1, 2, 3, 0, {{4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, 0x7A))},
        {"VecPolyAsListed", Lines({"vecpoly( m 1 2 3  4 5 6  ", "7 8 9 )"}),
         Bytes(CodeBuilder().Op(0x1D).Word(3).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6).Word(7).Word(8).Word(9))},
        {"TexVecPolyAsListed", Lines({"texvecpoly( m 1 2 3  4 5 6", "            1 2 3 4 5 6 7 8 9 )"}),
         Bytes(CodeBuilder().Op(0x60).Word(3).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6)
                   .Word(1).Word(2).Word(3).Word(4).Word(5).Word(6).Word(7).Word(8).Word(9))},
        {"SurfacesAndShading", Lines({"startsurface", "endsurface", "texpolyshading( 1 -2 3 )"}),
         Bytes(CodeBuilder().Op(0x05).Op(0x08).Op(0x68).Int16(1).Int16(-2).Int16(3))},
        {"NoOperandKeywords", Lines({"nop", "return", "concavepoly", "perspective", "bgl", "poverride", "inst_7d",
                                     "transformend", "endversion"}),
         Bytes(CodeBuilder().Op(0x02).Op(0x22).Op(0x38).Op(0x76).Op(0x76).Op(0x7D).Op(0x7D).Op(0xAE).Op(0xBD))},
        {"IfHSizeWrites0x6D", Lines({":h", "ifhsize( :h 1 2 )"}), Bytes(CodeBuilder().Label("h").Op(0x6D).Disp16("h").Word(1).Word(2))},
        {"PerspectiveCall", Lines({"perspectivecall( :p )", ":p"}), Bytes(CodeBuilder().Op(0x32).Disp16("p").Label("p"))},
        {"IfVarRangeAndAnd", Lines({"ifvarrange( :e 0x6e -5 100 )", "ifvarand( :e 0x76 0x0004 )", ":e"}),
         Bytes(CodeBuilder().IfVarRange("e", 0x6E, -5, 100).IfVarAnd("e", 0x76, 4).Label("e"))},
        {"IfInF", Lines({"ifinf( :e 50 1.5 100.0 )", ":e"}),
         Bytes(CodeBuilder().Op(0xB3).Disp32("e").Word(0x50).Float(1.5f).Float(100.0f).Label("e"))},
        {"InterpolateThreePairs", Lines({"interpolate( :[1] 0x6c 2 0x6e -3 0x70 )"}),
         Bytes(CodeBuilder().Op(0x9E).Int32(1).Word(0x6C).Int32(2).Word(0x6E).Int32(-3).Word(0x70))},
        {"TransformCall", Lines({":t", "transformcall( :t 1 2 3", "   90 0x4c 0 0x4e -90 0x6a )"}),
         Bytes(CodeBuilder().Label("t").Op(0x46).Disp16("t").Int16(1).Int16(2).Int16(3)
                   .Int16(16384).Word(0x4C).Int16(0).Word(0x4E).Int16(-16384).Word(0x6A))},
        {"CrashStartReadsClosing", Lines({"crashstart( :[8] 0x0010 )"}), Bytes(CodeBuilder().Op(0x96).Int16(8).Word(0x10))},
        {"RefPtNsi", Lines({":r", "refpt( nsi :r 10 20 0x4c )"}),
         Bytes(CodeBuilder().Label("r").Op(0x3A).Disp16("r").Word(10).Word(20).Word(0).Word(0x4C))},
        {"VectorJumpM", Lines({":v", "vectorjump( :v m 1 -2 3 0.5 )"}),
         Bytes(CodeBuilder().Label("v").Op(0x25).Disp16("v").Int16(1).Int16(-2).Int16(3).Int32(16384))},
        {"VectorJumpPStraightAhead", Lines({":v", "vectorjump( :v p 0 0 1.0 )"}),
         Bytes(CodeBuilder().Label("v").Op(0x25).Disp16("v").Int16(0).Int16(0).Int16(32767).Int32(32767))},
        {"TransformMatM", Lines({"transform_mat( m 0 0 0", " 1 2 3", " 4 5 6", " 7 8 9 )"}),
         Bytes(CodeBuilder().Op(0xAF).Float(0).Float(0).Float(0).Float(1).Float(2).Float(3).Float(4).Float(5)
                   .Float(6).Float(7).Float(8).Float(9))},
        {"LightMColourReversed", Lines({"light( m 5 1.0 2.0 3.0 4 0.5 0.25 0xff 1 2 3 0 1 0 )"}),
         Bytes(CodeBuilder().Op(0xB2).Word(5).Float(1).Float(2).Float(3).Int32(4).Float(0.5f).Float(0.25f)
                   .Byte(3).Byte(2).Byte(1).Byte(0xFF).Float(0).Float(1).Float(0))},
        {"BitmapPadsNameAndExtension", Lines({"bitmap( gear.r8 1 2 3 4 )"}),
         Bytes(CodeBuilder().Op(0x18).Word(1).Word(2).Word(3).Word(4).Chars("gear", 8).Chars(".r8", 4).Word(0))},
        {"BitmapQuotedKeepsCase", Lines({"bitmap( \"Gear.BMP\" 0 0 0 0 )"}),
         Bytes(CodeBuilder().Bitmap("Gear", ".BMP"))},
        {"LoadBitmapOddName", Lines({"loadbitmap( 1 l1 0x01 2 3 4 \"abcde\"  )"}),
         Bytes(CodeBuilder().Op(0x43).Word(18).Word(1).Word(129).Byte(2).Byte(1).Byte(3).Byte(4).Chars("abcde", 5).Byte(0))},
        {"LoadBitmapEvenName", Lines({"loadbitmap( 1 3 0x01 2 3 4 \"abcdef\"  )"}),
         Bytes(CodeBuilder().Op(0x43).Word(20).Word(1).Word(3).Byte(2).Byte(1).Byte(3).Byte(4).Chars("abcdef", 6).Word(0))},
        {"LoadBitmapFlagLetters", Lines({"loadbitmap( 0 lhwfs7 0x00 0 0 0 \"ab\"  )"}),
         Bytes(CodeBuilder().Op(0x43).Word(16).Word(0).Word(0xFF).Word(0).Word(0).Chars("ab", 2).Word(0))},
        {"LibraryObjectIds", Lines({"calllibobj( 5 \"abcd\" 0x1 0x2 0xffffffff )"}),
         Bytes(CodeBuilder().Op(0x63).Word(5).Raw({'d', 'c', 'b', 'a'}).Int32(1).Int32(2).Int32(-1))},
        {"DrawTriListVertexCount", Lines({"drawtrilist( 0", " 0 1 2", " 2 3 0", ")"}),
         Bytes(CodeBuilder().Op(0xB9).Word(0).Word(4).Word(6).Word(0).Word(1).Word(2).Word(2).Word(3).Word(0))},
        {"DrawLineList", Lines({"drawlinelist( 5 1 7 )"}), Bytes(CodeBuilder().Op(0xBA).Word(5).Word(8).Word(2).Word(1).Word(7))},
        {"RawData", Lines({"dwx( 1a 0x1a )", "dwd( -1 2 )", "dbd( 255 1 )", "dr4( 1.5 )"}),
         Bytes(CodeBuilder().Word(0x1A).Word(0x1A).Int16(-1).Word(2).Byte(255).Byte(1).Float(1.5f))},
        {"InterpolateDataTable", Lines({"interpolatedata( 0 1 2 3 4 5 2", " 10 20", " 30 40 )"}),
         Bytes(CodeBuilder().InterpolationTable({{10, 20}, {30, 40}}, 1, 2, 3, 4, 5))},
        {"VertexListEntries", Lines({"vertexlist( 3        ;1 entries", " 1 2 3 4 5 6 7 8.5", "    )"}),
         Bytes(CodeBuilder().Op(0xB5).Word(1).Int32(3).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6)
                   .Float(7).Float(8.5f))},
        {"TextureListPrintedOrderAndMarker", Lines({"texturelist( 0        ;1 entries", "     l5 0xff 2 1 0 7 0.500000 \"A.bmp\"", "    )"}),
         [] {
             // A lambda builds the texture entry so the name field, "A.bmp" padded to 64 bytes
             // with '\0', can follow the chained fields. As in the light case, the four colour
             // values are written in the reverse of their printed order: "0xff 2 1 0" becomes 0 1
             // 2 0xFF.
             CodeBuilder b;
             b.Op(0xB7).Word(1).Int32(0).Int32(0x85).Byte(0).Byte(1).Byte(2).Byte(0xFF).Int32(7).Float(0.5f);
             b.Chars("A.bmp", 64, '\0');
             return b.Build();
         }()},
        {"SetMaterialAndVersion", Lines({"setmaterial( 1 -1 )", "bglversion( 0x0800 )"}),
         Bytes(CodeBuilder().Op(0xB8).Word(1).Int16(-1).Op(0xBC).Int32(0x800))},
        {"EndAWritesEndWord", Lines({"nop", "enda"}), Bytes(CodeBuilder().Nop().Word(0))},
        {"LabelAfterEndAKeepsOffset", Lines({"jump( :after )", "enda", ":after"}),
         Bytes(CodeBuilder().Op(0x0D).Int16(6).Word(0))},
    };
}

// Value-parameterised fixture; each EncodeCase becomes one test instance.
class EncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTable, WritesExpectedBytes) {
    // GetParam returns the case for this instance, so the same body checks every statement in the
    // table.
    const auto& c = GetParam();
    // RunPasses runs both passes over the lines. It returns the success flag, the log lines, the
    // bytes written and the area length.
    auto r = RunPasses(c.lines);
    // On failure the log is printed, so a wrongly rejected statement shows its error next to the
    // byte mismatch.
    EXPECT_TRUE(r.ok) << ::testing::PrintToString(r.log);
    EXPECT_EQ(r.bytes, c.expected);
}

// The name generator uses each case's name as the test name, so names must stay unique and be made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statements, EncodeTable, ::testing::ValuesIn(EncodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// One reject case: the source lines and every log line expected, in order. A failing value check
// logs its own line before the statement's line, whose message is then empty.
struct RejectCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> log;
};

std::vector<RejectCase> RejectCases() {
    return {
        {"UnknownKeyword", Lines({"nop", "bogus( 1 )"}), {"Error in Line 2 -  bogus(   Unknown Command"}},
        {"OneParameterTooMany", Lines({":l", "call( :l 5 )", "nop"}),
         {"Error in Line 2 -  call(   \")\" expected - ? invalid no of parameters"}},
        {"DuplicateLabel", Lines({":a", ":b", ":a"}), {"Error in Line 3 -  :a   Duplicate label"}},
        {"DuplicateLabelOutOfOrder", Lines({":b", ":a", ":c", ":a"}), {"Error in Line 4 -  :a   Duplicate label"}},
        {"EndATwice", Lines({"enda", "enda"}), {"Error in Line 2 -  enda   Duplicate label"}},
        {"LightAttribute", Lines({"light( x 1 2 )"}), {"Error in Line 1 -  light(   Attribute character must be \"p\" or \"m\""}},
        {"VectorJumpAttribute", Lines({"vectorjump( :[0] a 1 2 3 )"}),
         {"Error in Line 1 -  vectorjump(   Attribute character must be \"p\" or \"m\""}},
        {"TransformMatAttribute", Lines({"transform_mat( q 1 2 3 )"}),
         {"Error in Line 1 -  transform_mat(   Attribute character must be \"a\" or \"m\""}},
        {"PolyAutomaticVectors", Lines({"poly( a 1 2 3 )"}),
         {"Error in Line 1 -  poly(   Automatic calculation of vector(s) not implemented"}},
        {"PolyOtherAttribute", Lines({"texpoly( p 1 2 3 )"}), {"Error in Line 1 -  texpoly(   Attribute character must be \"a\" or \"m\""}},
        {"DataTableCountNotInteger", Lines({"interpolatedata( 0 1 2 3 4 5 two 1 2 )"}),
         {"Error in Line 1 -  'two' is not a valid integer value", "Error in Line 1 -  interpolatedata(   Invalid Data Table"}},
        {"DataTableShort", Lines({"interpolatedata( 0 1 2 3 4 5 2 1 2 3 )"}),
         {"Error in Line 1 -  interpolatedata(   Invalid Data Table"}},
        {"LibraryObjectId", Lines({"calllibobj( 1 \"abc\" 0x1 0x2 0x3 )"}), {"Error in Line 1 -  calllibobj(   Invalid Library Object Id"}},
        {"UnknownNamedVariable", Lines({"setvar( #unknown 1 )"}), {"Error in Line 1 -  setvar(   Unknown Named Hex Variable"}},
        {"FiveDigitVariable", Lines({"pbhcall( :[0] 12345 )"}), {"Error in Line 1 -  pbhcall(   Unknown Named Hex Variable"}},
        {"LabelNotFound", Lines({"jump( :nowhere )"}), {"Error in Line 1 -  jump(   Label not found"}},
        {"LabelWithoutColon", Lines({":l", "jump( l )"}), {"Error in Line 2 -  jump(   Unknown Command"}},
        {"AreaTwoDigitCode", Lines({"area( 05 0 0 0 )"}), {"Error in Line 1 -  area(   Area( ) instruction error"}},
        {"AreaWithoutClosing", Lines({"area( 5 0 0 0 1 )"}), {"Error in Line 1 -  area(   Area( ) instruction error"}},
        {"InvalidInteger", Lines({"brightness( abc )"}),
         {"Error in Line 1 -  'abc' is not a valid integer value", "Error in Line 1 -  brightness(   "}},
        {"InvalidReal", Lines({"dr4( 1.5.2 )"}),
         {"Error in Line 1 -  '1.5.2' is not a valid floating point value", "Error in Line 1 -  dr4(   "}},
        {"SignedWordOutOfRange", Lines({"poly( m 40000 0 0 0 1 2 3 )"}),
         {"Error in Line 1 -  40000   Range check error", "Error in Line 1 -  poly(   "}},
        {"ColourByteOutOfRange", Lines({"light( m 0 0 0 0 0 0 0 0x100 0 0 0 0 0 0 )"}),
         {"Error in Line 1 -  0x100   Range check error", "Error in Line 1 -  light(   "}},
        {"DirectDisplacementNotInteger", Lines({"jump( :[x] )"}),
         {"Error in Line 1 -  'x' is not a valid integer value", "Error in Line 1 -  jump(   "}},
        {"BitmapWithoutExtension", Lines({"bitmap( gear 1 2 3 4 )"}),
         {"Error in Line 1 -  bitmap(   Bitmap file name must be a name of up to 8 characters, \".\" and an extension of up to 3"}},
        {"BitmapNameTooLong", Lines({"bitmap( longername.bmp 1 2 3 4 )"}),
         {"Error in Line 1 -  bitmap(   Bitmap file name must be a name of up to 8 characters, \".\" and an extension of up to 3"}},
        {"BitmapExtensionTooLong", Lines({"bitmap( gear.jpeg 1 2 3 4 )"}),
         {"Error in Line 1 -  bitmap(   Bitmap file name must be a name of up to 8 characters, \".\" and an extension of up to 3"}},
        {"DrawTriListPartialTriangle", Lines({"drawtrilist( 0 0 1 2 3 )"}), {"Error in Line 1 -  drawtrilist(   Unknown Command"}},
        {"EmptyVertexList", Lines({"vertexlist( 0 )"}),
         {"Error in Line 1 -  vertexlist(   \")\" expected - ? invalid no of parameters"}},
        {"VecPointsBadFirstToken", Lines({"vecpoints( x 1 2 3 )"}), {"Error in Line 1 -  vecpoints(   Unknown Command"}},
        {"RefPtUnknownMode", Lines({"refpt( ns :l 1 2 3 4 5 )"}), {"Error in Line 1 -  refpt(   Unknown Command"}},
    };
}

class RejectTable : public ::testing::TestWithParam<RejectCase> {};

// Each reject case must both clear ok and produce exactly the listed log.
TEST_P(RejectTable, LogsExpectedLines) {
    const auto& c = GetParam();
    auto r = RunPasses(c.lines);
    EXPECT_FALSE(r.ok);
    // The whole log is compared, so any extra or missing line fails the case.
    EXPECT_EQ(r.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(Statements, RejectTable, ::testing::ValuesIn(RejectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A single dwd of 20000 zero words puts 40000 bytes between the call and :far.
TEST(Encoder, CallOutOfRangeButCall32Reaches) {
    std::string filler = "dwd(";
    for (int i = 0; i < 20000; ++i) filler += " 0";
    filler += " )";
    auto call16 = RunPasses({"call( :far )", filler, ":far"});
    EXPECT_EQ(call16.log, std::vector<std::string>{"Error in Line 1 -  call(   Call/Jump out of range"});
    auto call32 = RunPasses({"call32( :far )", filler, ":far"});
    ASSERT_TRUE(call32.ok);
    // The first six bytes are the two-byte opcode and a 32-bit displacement of 40006: the call32's
    // own six bytes plus the 40000 filler bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(call32.bytes.begin(), call32.bytes.begin() + 6),
              Bytes(CodeBuilder().Op(0x8A).Int32(40006)));
}

TEST(Encoder, HeaderIsNotCountedAndEndsWithBanner) {
    // header( ... ) emits a fixed block ahead of the code that follows it.
    auto r = RunPasses({"header( 1 n47 n48 w122 w121 )", ":start", "jump( :start )"});
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.log);
    // 164 bytes are 160 header bytes plus the four-byte jump.
    ASSERT_EQ(r.bytes.size(), 164u);
    EXPECT_EQ(r.bytes[58], 0xA0);
    // Bytes 128 to 159 hold the 32-character banner, ending in a newline.
    EXPECT_EQ(std::string(r.bytes.begin() + 128, r.bytes.begin() + 160), "KOVA FS Assembler Vers. 1.00   \n");
    // The code after the header matches a bare jump to a label placed just before it, displacement
    // 0.
    EXPECT_EQ(std::vector<std::uint8_t>(r.bytes.begin() + 160, r.bytes.end()), Bytes(CodeBuilder().Op(0x0D).Int16(0)));
}

TEST(Encoder, AreaWritesAreaLength) {
    std::string filler = "dwd(";
    // 144 zero words give 288 bytes of filler.
    for (int i = 0; i < 144; ++i) filler += " 0";
    filler += " )";
    auto r = RunPasses({"area( 5 0 0 0 )", filler, "enda"});
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.log);
    // The area length, 300, is the 12-byte area statement plus the 288 filler bytes. The two-byte
    // end word written by enda is not counted.
    EXPECT_EQ(r.areaLength, 300);
    // 12 + 288 + 2 = 302 bytes in all.
    ASSERT_EQ(r.bytes.size(), 12u + 288u + 2u);
    // The first byte is the area code 5 from the statement.
    EXPECT_EQ(r.bytes[0], 5);
    // 300 is 0x012C, stored low byte first at offsets 10 and 11.
    EXPECT_EQ(r.bytes[10], 0x2C);
    EXPECT_EQ(r.bytes[11], 0x01);
}

TEST(Encoder, LightDirectionFromAngles) {
    // With attribute p the direction comes from the two trailing angles, 0 and 90, instead of
    // three components.
    auto r = RunPasses({"light( p 0 0.0 0.0 0.0 0 0.0 0.0 0xff 0 0 0", "\t0.0000 90.0000 )"});
    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.log);
    // Traced layout: a two-byte opcode, a word, three floats, a 32-bit value and two floats fill
    // 28 bytes. The colour bytes take 28 to 31 and the three direction floats take 32 to 43.
    ASSERT_EQ(r.bytes.size(), 44u);
    float dir[3];
    // memcpy reads the floats without assuming the byte buffer is aligned for float.
    std::memcpy(dir, r.bytes.data() + 32, sizeof dir);
    // The tolerance absorbs rounding in turning the angles into a vector.
    EXPECT_NEAR(dir[0], 1.0f, 1e-6);
    EXPECT_NEAR(dir[1], 0.0f, 1e-6);
    EXPECT_NEAR(dir[2], 0.0f, 1e-6);
    // 0xFF, printed first among the colour values, lands in the last colour byte, matching the
    // reversed order of the m case.
    EXPECT_EQ(r.bytes[31], 0xFF);
}

TEST(Encoder, TransformMatAWithZeroAnglesIsIdentity) {
    // Attribute a takes a translation and three angles rather than nine matrix entries.
    auto r = RunPasses({"transform_mat( a 1.0 2.0 3.0 0 0 0 )"});
    ASSERT_TRUE(r.ok);
    // Two opcode bytes and twelve floats: 2 + 48 = 50.
    ASSERT_EQ(r.bytes.size(), 50u);
    float values[12];
    std::memcpy(values, r.bytes.data() + 2, sizeof values);
    // The translation 1 2 3 comes first, then the three rows that zero angles give.
    const float expected[12] = {1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(values[i], expected[i]) << i;
}

TEST(Encoder, PointsLimits) {
    // Builds a points statement with n lines of one point each, between the opening and closing
    // lines.
    auto pointsOf = [](int n) {
        std::vector<std::string> lines{"points( 0"};
        for (int i = 0; i < n; ++i) lines.push_back("\t1\t2\t3");
        lines.push_back("\t )");
        return lines;
    };
    auto ok = RunPasses(pointsOf(499));
    ASSERT_TRUE(ok.ok);
    // 499 points of three 16-bit values are 2994 bytes; the remaining six are the statement's
    // fixed fields.
    EXPECT_EQ(ok.bytes.size(), 3000u);
    auto tooMany = RunPasses(pointsOf(500));
    EXPECT_EQ(tooMany.log, std::vector<std::string>{"Error in Line 502 -  points(   Unknown Command"});
}

TEST(Encoder, PointNumbersFromTheLimitOnFailTheStatement) {
    // Starting at 508, the two points are numbered 508 and 509 and are accepted.
    auto lastFits = RunPasses({"points( 508 1 2 3 4 5 6 )"});
    EXPECT_TRUE(lastFits.ok);
    auto beyond = RunPasses({"points( 509 1 2 3 4 5 6 )", "nop"});
    // Starting at 509, the second point would be numbered 510. Its first coordinate, 4, is the
    // token the range check names.
    EXPECT_EQ(beyond.log, (std::vector<std::string>{"Error in Line 1 -  4   Range check error",
                                                     "Error in Line 1 -  points(   "}));
    auto vec = RunPasses({"vecpoints( 1011 1 2 3 4 5 6 )"});
    // Two vector points starting at 1011 are rejected as well.
    EXPECT_FALSE(vec.ok);
}

TEST(Encoder, PolygonVertexLimit) {
    struct Case {
        int vertices;
        bool accepted;
    } cases[] = {{98, true}, {99, false}};
    for (const auto& c : cases) {
        // Fixed fields m 0 0 32767 0.0, then vertex indices 0 to n-1.
        std::string poly = "poly( m 0 0 32767 0.0";
        for (int i = 0; i < c.vertices; ++i) poly += " " + std::to_string(i);
        poly += " )";
        auto r = RunPasses({poly});
        EXPECT_EQ(r.ok, c.accepted) << c.vertices;
        if (c.accepted) {
            // 14 bytes of opcode and fixed fields plus one word per vertex: 98 vertices give 210
            // bytes.
            EXPECT_EQ(r.bytes.size(), 14u + 2u * static_cast<unsigned>(c.vertices));
        } else {
            // Too many vertices is logged as an invalid data table, and nothing is written.
            EXPECT_EQ(r.log, std::vector<std::string>{"Error in Line 1 -  poly(   Invalid Data Table"});
            EXPECT_TRUE(r.bytes.empty());
        }
    }
}

TEST(Encoder, TrailingRemarkAfterCallIsIgnored) {
    // Text after ';' is a remark and must not count as an extra parameter, unlike in
    // OneParameterTooMany.
    auto r = RunPasses({":s", "call( :s )   ; the remark"});
    ASSERT_TRUE(r.ok);
    // The label directly before the call gives displacement 0.
    EXPECT_EQ(r.bytes, Bytes(CodeBuilder().Op(0x23).Int16(0)));
}

}  // namespace
}  // namespace quorvel::library::test
