// Instruction texts and conversions beyond the all-instructions listing:
// the angle conversions, edge values and the forms chosen by context.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "listing/angles.hpp"
#include "listing/data_tables.hpp"
#include "listing/instruction_format.hpp"

namespace quorvel {
namespace {

using testkit::CodeBuilder;

// Text of the one instruction in `code`, listed as if it stood at `offset`.
std::string Text(const std::vector<std::uint8_t>& code, ListingContext c = {}, std::int64_t* next = nullptr) {
    std::string out;
    // FormatInstructionAt gives the next offset, or nothing when the instruction can't be
    // formatted. next is written only when there is a value, so a caller's 0 stays if formatting
    // fails.
    auto n = FormatInstructionAt(out, code, 0, c);
    EXPECT_TRUE(n.has_value());
    if (next && n) *next = *n;
    return out;
}

// The six unit vectors pin both angles. +z gives (0, 0) and -z gives a second angle of 180. ±x
// move only the second angle, to 90 and 270. ±y move only the first angle, to 90 and -90.
TEST(VectorToAngles, CardinalDirections) {
    struct Case {
        double x, y, z, first, second;
    } cases[] = {
        {0, 0, 1, 0, 0},    {0, 0, -1, 0, 180}, {1, 0, 0, 0, 90},
        {-1, 0, 0, 0, 270}, {0, 1, 0, 90, 0},   {0, -1, 0, -90, 0},
    };
    for (const auto& c : cases) {
        VectorAngles a = VectorToAngles(c.x, c.y, c.z);
        EXPECT_NEAR(a.first, c.first, 1e-9) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(a.second, c.second, 1e-9) << c.x << " " << c.y << " " << c.z;
    }
}

// A y component above 1 lies outside the range of a sine, yet the first angle must still be finite
// and the second exactly zero.
TEST(VectorToAngles, ComponentAboveOneGivesFiniteAngles) {
    VectorAngles a = VectorToAngles(0, 1.5, 0);
    EXPECT_TRUE(std::isfinite(a.first));
    EXPECT_EQ(a.second, 0);
}

// The identity gives three zero angles to within 1e-12.
TEST(MatrixToAngles, IdentityAndDegenerateMatrices) {
    auto identity = MatrixToAngles({1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_NEAR(identity[0], 0, 1e-12);
    EXPECT_NEAR(identity[1], 0, 1e-12);
    EXPECT_NEAR(identity[2], 0, 1e-12);
    // A pitch of 90 degrees (|m8| = 1), or a matrix with |m8| above 1, comes
    // back unchanged.
    std::array<double, 9> pole{0.5, 0.25, 0.125, 0, 0, 0, 0, -1, 0};
    // EXPECT_EQ on std::array compares all nine elements, so the matrix must come back unchanged,
    // not only similar.
    EXPECT_EQ(MatrixToAngles(pole), pole);
    std::array<double, 9> broken{0.5, 0.25, 0.125, 0, 0, 0, 0, 2, 0};
    EXPECT_EQ(MatrixToAngles(broken), broken);
    // A rotation of 30 degrees about the vertical axis (m9 = cos, m7 = sin).
    const double s = std::sin(M_PI / 6), co = std::cos(M_PI / 6);
    // The 30 degrees come back in the third element, while the first two stay at zero.
    auto heading = MatrixToAngles({co, 0, -s, 0, 1, 0, s, 0, co});
    EXPECT_NEAR(heading[0], 0, 1e-9);
    EXPECT_NEAR(heading[1], 0, 1e-9);
    EXPECT_NEAR(heading[2], 30, 1e-9);
}

// Each case gives the exact text, CR LF included. Forms the formatter won't write as an
// instruction come back as ";"-prefixed comment lines followed by dwx, Dwx or Dbd lines holding
// the raw words and bytes. For example, a LoadBitMap length of 12 with no name bytes, 13, or 6 is
// kept this way. Brightness 32767 prints 100.00. The IfInF bound 1.55f prints 1.54999995, because
// that float lies just below 1.55. The BGLVersion 0x12345 prints as 12345. The variable 0x123
// keeps all three digits.
TEST(FormatInstruction, EdgeValues) {
    struct Case {
        // Names the case in the failure output.
        const char* what;
        std::vector<std::uint8_t> code;
        std::string text;
    } cases[] = {
        {"full brightness", CodeBuilder().Op(0x30).Int16(32767).Build(), "    Brightness(  100.00 )\r\n"},
        {"VectorJump straight ahead", CodeBuilder().Op(0x25).Int16(0).Int16(0).Int16(0).Int16(32767).Int32(32767).Build(),
         "    VectorJump( :L000000 p  0.00000000  0.00000000  1.000000 )\r\n"},
        // The angles of east give back 32766 (truncated): the vector itself.
        {"VectorJump east", CodeBuilder().Op(0x25).Int16(0).Int16(32767).Int16(0).Int16(0).Int32(32767).Build(),
         ";   VectorJump( p ) angles, not exact: 0.00000000  90.00000000\r\n"
         "    VectorJump( :L000000 m 32767 0 0 1.000000 )\r\n"},
        // 16383 and 16384 both print 50.00.
        {"half brightness", CodeBuilder().Op(0x30).Int16(16383).Build(), "    Brightness(  49.9985 )\r\n"},
        {"RotatedCall beyond 112.5 degrees",
         CodeBuilder().Op(0x33).Int16(0).Int16(30000).Int16(-30000).Int16(20000).Build(),
         "    RotatedCall( :L000000 164.79492 -164.79492 109.86596 )\r\n"},
        {"LoadBitMap flag letters", CodeBuilder().LoadBitMap(0, 0x00C9, 1, 2, 3, 4, "a.bmp").Build(),
         "    LoadBitMap( 0 LHS1 02 1 3 4 \"a.bmp\"  )\r\n"},
        {"Bitmap name in upper case is quoted", CodeBuilder().Bitmap("GEAR", ".BMP").Build(),
         "    Bitmap( \"GEAR.BMP\" 0 0 0 0 )\r\n"},
        {"Transparency with a second word",
         CodeBuilder().Op(0x8F).Word(1).Word(7).Build(),
         ";    Transparency( 1 )    ;*** Set Transparent mode ***\r\n    dwx( 008F 0001 0007 )\r\n"},
        {"IfInF bound with more digits",
         CodeBuilder().Op(0xB3).Int32(0).Word(0x50).Float(1.55f).Float(2.0f).Build(),
         "    IfInF( :L000000 50 1.54999995  2.0 )\r\n"
         ";     Skips to :L000000  if Engine 1 speed (32767 = 100%) not in range 1.5 to 2.0\r\n"},
        {"BGLVersion keeps its digits", CodeBuilder().Op(0xBC).Int32(0x12345).Build(), "    BGLVersion( 12345 )\r\n"},
        // The assembler ends a name with one or two zero bytes.
        {"LoadBitMap without a name", CodeBuilder().Op(0x43).Word(12).Word(1).Word(3).Dword(0x04030201).Build(),
         ";    LoadBitMap( 1 3 02 1 3 4 \"\"  )\r\n    dwx( 0043 000C 0001 0003 0201 0403 )\r\n"},
        {"LoadBitMap name padded with zero bytes",
         CodeBuilder().Op(0x43).Word(18).Word(0).Word(0).Dword(0).Chars("ab", 6, '\0').Build(),
         ";    LoadBitMap( 0 0 00 0 0 0 \"ab\"  )\r\n    dwx( 0043 0012 0000 0000 0000 0000 6261 0000 0000 )\r\n"},
        {"a variable above 0xFF gets more digits", CodeBuilder().Op(0x65).Word(0x123).Build(),
         "    LoadSurfaceColor( 0x123 )\r\n"},
        {"a DrawTriList count that is not a multiple of 3 keeps its bytes",
         CodeBuilder().Op(0xB9).Int16(2).Int16(3).Word(4).Int16(0).Int16(1).Int16(2).Int16(1).Build(),
         ";    DrawTriList( 2      ;to index 4\r\n;      0 1 2\r\n;      1\r\n;    )\r\n"
         "    dwx( 00B9 0002 0003 0004 0000 0001 0002 0001 )\r\n"},
        {"VecPoly without vertices is kept as words",
         CodeBuilder().Op(0x1D).Word(0).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6).Build(),
         ";Invalid VecPoly( ) command without vertices\r\n"
         "    dwx( 001D 0000 0001 0002 0003 0004 0005 0006 )\r\n"},
        {"an odd LoadBitMap length is kept as words and a byte",
         CodeBuilder().Op(0x43).Word(13).Word(0).Word(0).Dword(0).Byte(0x41).Build(),
         ";**** LoadBitMap( ) with a bad length - written as raw data ****\r\n"
         "    dwx( 0043 000D 0000 0000 0000 0000 )\r\n    Dbd( 65 )\r\n"},
        {"a LoadBitMap shorter than its fields", CodeBuilder().Op(0x43).Word(6).Word(0).Build(),
         ";**** LoadBitMap( ) with a bad length - written as raw data ****\r\n    dwx( 0043 0006 0000 )\r\n"},
        {"a Bitmap name with a line break",
         CodeBuilder().Bitmap("a\nb", ".bmp").Build(),
         ";**** Bitmap( ) with an unprintable file name - written as raw data ****\r\n"
         "    dwx( 0018 0000 0000 0000 0000 0A61 2062 2020 2020 622E 706D 0000 )\r\n"},
        {"a CrashOctTree whose nodes do not fill it",
         CodeBuilder().Op(0xB0).Word(48).Word(0).Word(1).Raw(std::vector<std::uint8_t>(40, 0)).Build(),
         ";    CrashOctTree( ) with a length that does not match its nodes\r\n"
         "    dwx( 00B0 0030 0000 0001 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 )\r\n"
         "    dwx( 0000 0000 0000 0000 0000 0000 0000 0000 )\r\n"},
    };
    // Each case is formatted at offset 0 with a default ListingContext.
    for (const auto& c : cases) EXPECT_EQ(Text(c.code), c.text) << c.what;
}

// By default the four vertices follow the header on one line, three spaces apart. With
// verticesOnePerLine each vertex gets a line of its own. In both forms the closing bracket follows
// the last vertex.
TEST(FormatInstruction, TexturedPolygonVertexLayout) {
    auto code = CodeBuilder().TexPoly(0, 0, 32767, 0, {{0, 1, 2}, {1, 3, 4}, {2, 5, 6}, {3, 7, 8}}).Build();
    ListingContext c;
    EXPECT_EQ(Text(code, c),
              "    TexPoly( m 0 0 32767 0.000000 \r\n   0 1 2   1 3 4   2 5 6   3 7 8 )\r\n");
    c.verticesOnePerLine = true;
    EXPECT_EQ(Text(code, c),
              "    TexPoly( m 0 0 32767 0.000000 \r\n   0 1 2\r\n   1 3 4\r\n   2 5 6\r\n   3 7 8 )\r\n");
}

// A TexPoly with two vertices is written as raw words, starting with opcode 0x20, in all three
// modes. The next offset is 26 in each mode.
TEST(FormatInstruction, InvalidTexPolyKeepsItsBytesInEveryListing) {
    auto code = CodeBuilder().TexPoly(0, 0, 0, 0, {{0, 0, 0}, {1, 0, 0}}).Build();
    for (ListingMode mode : {ListingMode::Standard, ListingMode::MultiResMaster, ListingMode::MultiResMacro}) {
        std::int64_t next = 0;
        ListingContext c;
        c.mode = mode;
        EXPECT_NE(Text(code, c, &next).find("dwx( 0020 0002"), std::string::npos);
        EXPECT_EQ(next, 26);
    }
}

// Only the Standard listing keeps the raw Dwx line. The multi-resolution listings keep just the
// comment. The next offset is 18 in every mode, which is the nine words of the Dwx line × 2 bytes,
// so dropping the text doesn't change where the walk goes on.
TEST(FormatInstruction, InvalidPolyIsLeftOutOfMultiResolutionListings) {
    auto code = CodeBuilder().Poly(1, 2, 3, 0x00010002, {4, 5}).Build();
    const std::string comment = ";Invalid xxPoly( ) command with less than 3 vertices\r\n";
    for (ListingMode mode : {ListingMode::Standard, ListingMode::MultiResMaster, ListingMode::MultiResMacro}) {
        std::int64_t next = 0;
        ListingContext c;
        c.mode = mode;
        std::string text = Text(code, c, &next);
        if (mode == ListingMode::Standard)
            EXPECT_EQ(text, comment + "     Dwx( 003E 0002 0001 0002 0003 0002 0001 0004 0005 )\r\n");
        else
            EXPECT_EQ(text, comment);
        EXPECT_EQ(next, 18);
    }
}

// The "a" form where its angles give the nine reals back (the identity
// among them) and the layout does not ask for the "m" form; otherwise the
// "m" form with the "a" form's angles on a comment line above it.
TEST(FormatInstruction, TransformMatrixForms) {
    // layout is kept as an int and cast to MdlFormat per case. matrix holds the nine reals that
    // follow the three offsets.
    struct Case {
        const char* name;
        int layout;
        std::array<float, 9> matrix;
        std::string text;
    } cases[] = {
        {"identity, layout 11", 11, {1, 0, 0, 0, 1, 0, 0, 0, 1},
         "    Transform_Mat( m      1.5     -2.0    100.0\r\n"
         "\t\t1.000000  0.000000  0.000000 \r\n"
         "\t\t0.000000  1.000000  0.000000 \r\n"
         "\t\t0.000000  0.000000  1.000000  )\r\n"},
        {"identity, layout 7", 7, {1, 0, 0, 0, 1, 0, 0, 0, 1},
         "    Transform_Mat( a      1.5     -2.0    100.0\r\n"
         "\t\t0.000000  0.000000  0.000000  )\r\n"},
        {"a turn the angles miss, layout 7", 7, {0.8f, 0, -0.6f, 0, 1, 0, 0.6f, 0, 0.8f},
         ";   Transform_Mat( a ) angles, not exact: 0.000000  0.000000  36.869898\r\n"
         "    Transform_Mat( m      1.5     -2.0    100.0\r\n"
         "\t\t0.800000  0.000000  -0.600000 \r\n"
         "\t\t0.000000  1.000000  0.000000 \r\n"
         "\t\t0.600000  0.000000  0.800000  )\r\n"},
    };
    // Each case is opcode 0xAF, then the offsets 1.5, -2 and 100, then the nine matrix reals.
    // Layout 11 keeps the "m" form even for the identity. Layout 7 gives the "a" form with three
    // zero angles for the identity. For the 0.8/0.6 turn it gives the "m" form, with 36.869898
    // degrees on the comment line, which is atan(0.6 / 0.8).
    for (const auto& t : cases) {
        CodeBuilder b;
        b.Op(0xAF).Float(1.5f).Float(-2).Float(100);
        for (float v : t.matrix) b.Float(v);
        ListingContext c;
        c.mdlFormat = static_cast<MdlFormat>(t.layout);
        EXPECT_EQ(Text(b.Build(), c), t.text) << t.name;
    }
}

// Walked instruction starts are 0, 100, 110 and 120, and the block starts at 100. Only a target
// that is a walked start and lies after the block's first byte gets a label. 100 + 10 = 110 = 0x6E
// gives :L00006E. 112 isn't a start, and 100 is the first byte, so both print the raw displacement
// in brackets.
TEST(FormatInstruction, LocalTargetsNeedAWalkedInstructionInsideTheBlock) {
    ModelSession s;
    s.commandOffsets = {0, 100, 110, 120};
    WalkedOffsets walked(s);
    ListingContext c;
    c.walked = &walked;
    c.bglOffset = 100;
    // Opcode 0x34 with the displacement under test. The 100 leading zeros put the instruction at
    // file offset 100, the same as bglOffset.
    auto at = [&](std::int16_t disp) {
        std::string out;
        auto code = CodeBuilder().Op(0x34).Int16(disp).Word(0).Word(0).Word(4).Build();
        // The instruction is taken to stand at offset 100 of the file.
        std::vector<std::uint8_t> file(100, 0);
        file.insert(file.end(), code.begin(), code.end());
        FormatInstructionAt(out, file, 100, c);
        return out;
    };
    EXPECT_EQ(at(10), "    SetScaleX( :L00006E 0 0 4 )\r\n");
    EXPECT_EQ(at(12), "    SetScaleX( :[12] 0 0 4 )\r\n");   // not an instruction start
    EXPECT_EQ(at(0), "    SetScaleX( :[0] 0 0 4 )\r\n");     // the block's first byte
}

// The table is a word, a real, 16 reals, a word and four reals: 2 + 4 + 64 + 2 + 16 = 88 bytes.
// The two trailing words bring it to 92. With the target at 92, those two words are written as dwx
// and the writer returns 92.
TEST(DataTables, TranslationTableWithOneRowRunsToTheJumpTarget) {
    CodeBuilder b;
    b.Word(1).Float(0.5f);
    for (int k = 0; k < 16; ++k) b.Float(0);
    b.Word(1);
    for (float v : {0.5f, 1.f, 2.f, 3.f}) b.Float(v);
    b.Word(0xABCD).Word(0x1234);  // bytes up to the Jump's target
    auto table = b.Build();
    std::string out;
    auto next = WriteDataTable(out, table, 0x0001, 0, 92);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, 92);
    // The single row's first real prints as 0.50, and the other three print in exponent form.
    EXPECT_NE(out.find("    Dr4( 0.50 1.0000000E+000  2.0000000E+000  3.0000000E+000  )\r\n"
                       "    dwx( ABCD 1234 )\r\n"),
              std::string::npos)
        << out;
    // A target inside the table cannot shorten it.
    out.clear();
    // A target of 40 falls inside the 88-byte table, so the table's own end is returned.
    EXPECT_EQ(WriteDataTable(out, table, 0x0001, 0, 40), 88);
}

// Reals whose "%1.8e" text loses bits get a ninth digit; a table holding a
// real that no text gives back is kept as raw words under its text.
TEST(DataTables, RealsThatTheirTextCannotCarry) {
    // std::bit_cast fixes the exact bits, so the value doesn't depend on how a decimal literal
    // rounds.
    const float nineDigits = std::bit_cast<float>(0x41202525u);  // 10.0090685
    // Builds a rotation table: a word, 1.0, 16 zeros, a word and five reals, 2 + 4 + 64 + 2 + 20 =
    // 92 bytes, with the value under test second in the row.
    auto rotation = [](float value) {
        CodeBuilder b;
        b.Word(3).Float(1);
        for (int k = 0; k < 16; ++k) b.Float(0);
        b.Word(1);
        for (float v : {0.5f, value, 2.f, 3.f, 4.f}) b.Float(v);
        return b.Build();
    };
    std::string out;
    // The row prints the value with nine significant digits, 1.00090685E+001, where the other
    // reals get eight.
    EXPECT_EQ(WriteDataTable(out, rotation(nineDigits), 0x0003, 0, 0), 92);
    EXPECT_NE(out.find("    Dr4( 0.50 1.00090685E+001  2.0000000E+000  3.0000000E+000  4.0000000E+000  )\r\n"),
              std::string::npos)
        << out;

    // NaN and infinity each turn the whole table into comments over raw words. The text must start
    // with the commented header. No Dr4 line may be left, and the raw words begin with the count 3
    // and then the real 1.0 as 0000 3F80, low word first.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto table = rotation(bad);
        out.clear();
        EXPECT_EQ(WriteDataTable(out, table, 0x0003, 0, 0), 92);
        // rfind with position 0 tests that the text starts with this header.
        EXPECT_EQ(out.rfind(";; Animate Rotation Data Table\r\n;    Dwd( 3 )\r\n", 0), 0u) << out;
        EXPECT_EQ(out.find("\r\n    Dr4("), std::string::npos) << out;
        EXPECT_NE(out.find("\r\n    dwx( 0003 0000 3F80 0000 0000"), std::string::npos) << out;
    }

    // A one-row translation table keeps the bytes up to the Jump's target too.
    CodeBuilder b;
    // Infinity as the first real, in a one-row translation table: 88 table bytes plus one trailing
    // word gives 90.
    b.Word(1).Float(std::numeric_limits<float>::infinity());
    for (int k = 0; k < 16; ++k) b.Float(0);
    b.Word(1);
    for (float v : {0.5f, 1.f, 2.f, 3.f}) b.Float(v);
    b.Word(0xABCD);
    out.clear();
    // The target 90 is right after the trailing word, so the raw form keeps that word as well and
    // returns 90.
    EXPECT_EQ(WriteDataTable(out, b.Build(), 0x0001, 0, 90), 90);
    EXPECT_NE(out.find("\r\n    dwx( 0001 0000 7F80"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\n    dwx( ABCD )\r\n"), std::string::npos) << out;
}

TEST(DataTables, EdgeForms) {
    std::string out;
    auto empty = CodeBuilder().InterpolationTable({}).Build();
    // An empty interpolation table is six zero words plus a zero row count: 12 + 2 = 14 bytes.
    EXPECT_EQ(WriteDataTable(out, empty, 0, 0, 0), 14);
    EXPECT_EQ(out, "; Interpolate Data Table\r\n    Dwd( 0 0 0 0 0 0 )\r\n    Dwx( 0x0000 )  ;0 rows\r\n");

    out.clear();
    std::vector<std::uint8_t> block(16, 0);
    block[0] = 2;
    // The writer returns the block's end, 16, which was passed in.
    EXPECT_EQ(WriteLayout8Block(out, block, 0, 16), 16);
    EXPECT_EQ(out, ";*****  Data Table 16 bytes\r\n    Dwx( 02 0000 0000 0000 0000 0000 0000 0000 )\r\n");

    out.clear();
    auto riff = CodeBuilder().Word(2).Int16(-1).Int16(2).Int16(3).Int16(4).Build();
    // A count word and four signed words: 2 + 8 = 10 bytes. The -1 prints signed.
    EXPECT_EQ(WriteLayout11Interpolate(out, riff, 0), 10);
    EXPECT_EQ(out, ";   Interpolate data table\r\n    Dwd( 2 -1 2 3 4 )\r\n");

    out.clear();
    auto invalid = CodeBuilder().Word(0x4F).Word(1).Word(2).Word(3).Build();
    // Four words are 8 bytes. The target 8 ends the dump.
    EXPECT_EQ(WriteInvalidDataTable(out, invalid, 0, 8), 8);
    EXPECT_EQ(out, ";****  Invalid Data  table  ****\r\n    dwx( 004F 0001 0002 0003 )\r\n");
    // A target at or before the table gives nothing to write.
    EXPECT_FALSE(WriteInvalidDataTable(out, invalid, 4, 2));
    // A table that runs past the file.
    auto cut = CodeBuilder().Word(0).Word(0).Word(0).Word(0).Word(0).Word(0).Word(5).Build();
    // An empty optional means the table couldn't be written.
    EXPECT_FALSE(WriteDataTable(out, cut, 0, 0, 0));
}

}  // namespace
}  // namespace quorvel
