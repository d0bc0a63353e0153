// The product's promise: a listing written from a model, assembled again,
// gives back exactly the bytes of the model's code block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "asm_test_support.hpp"
#include "code_builder.hpp"
#include "scripted_ui.hpp"
#include "input/open_model.hpp"
#include "library/assembler/driver.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"
#include "sample_aircraft.hpp"

namespace quorvel::library::test {
namespace {

using testkit::CodeBuilder;

struct RoundTrip {
    // Stays false if the model did not open or the assembler reported failure.
    bool assembled = false;
    std::vector<std::uint8_t> block;  // the model's code block
    std::vector<std::uint8_t> code;   // the .bgl without its length prefix
    std::string listing;
    std::string log;
    // The first four bytes of the .bgl, copied in host byte order.
    std::int32_t prefix = 0;
};

// This function covers the whole round trip. It builds a model in the given layout around the code
// and writes it as plane.mdl. It then opens the model, cuts the code block out at the session's
// offset and length, and writes the listing as plane.scx. Finally it assembles the listing and
// reads the error log and plane.bgl back from the same folder.
RoundTrip ListAndAssemble(const asmtest::ScratchFolder& folder, int layout, const std::vector<std::uint8_t>& code) {
    RoundTrip rt;
    auto model = testkit::BuildModel(layout, code);
    std::string modelPath = folder.File("plane.mdl");
    EXPECT_TRUE(testkit::WriteBytes(modelPath, model));
    ScriptedUi ui;
    ModelSession session;
    // On failure the function returns early, with assembled still false and both byte vectors
    // empty.
    if (!OpenModel(session, modelPath, ui)) {
        ADD_FAILURE() << "model did not open: " << ::testing::PrintToString(ui.Texts());
        return rt;
    }
    rt.block.assign(model.begin() + session.bglOffset, model.begin() + session.bglOffset + session.bglLength);
    std::string sourcePath = folder.File("plane.scx");
    auto request = MakeListingRequest(session, sourcePath, ListingMode::Standard);
    auto listing = BuildSourceListing(session, request, Bytes(model.data(), model.size()), ui);
    EXPECT_EQ(listing.outcome, ListingText::Outcome::Complete) << ::testing::PrintToString(ui.Texts());
    rt.listing = listing.text;
    folder.Write("plane.scx", listing.text);
    rt.assembled = AssembleSource(sourcePath, ui);
    rt.log = asmtest::ReadText(folder.File("AsmErr.log"));
    auto bgl = asmtest::ReadBytes(folder.File("plane.bgl"));
    // A .bgl shorter than four bytes leaves code empty and prefix at 0, so the size check fails.
    if (bgl.size() >= 4) {
        std::memcpy(&rt.prefix, bgl.data(), 4);
        rt.code.assign(bgl.begin() + 4, bgl.end());
    }
    return rt;
}

void ExpectSameBytes(const RoundTrip& rt) {
    ASSERT_TRUE(rt.assembled) << rt.log << "\n" << rt.listing;
    // EndA adds the end word after the block; the prefix is the block's length.
    ASSERT_EQ(rt.code.size(), rt.block.size() + 2) << rt.listing;
    EXPECT_EQ(rt.prefix, static_cast<std::int32_t>(rt.block.size()));
    EXPECT_EQ(rt.code[rt.block.size()], 0);
    EXPECT_EQ(rt.code[rt.block.size() + 1], 0);
    for (std::size_t i = 0; i < rt.block.size(); ++i)
        ASSERT_EQ(rt.code[i], rt.block[i]) << "first difference at block offset " << i << "\n" << rt.listing;
}

class SampleRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(SampleRoundTrip, GivesBackTheCodeBlock) {
    asmtest::ScratchFolder folder;
    // The same sample code is tried in each layout listed below.
    ExpectSameBytes(ListAndAssemble(folder, GetParam(), testkit::BuildSampleAircraftCode()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleRoundTrip, ::testing::Values(1, 2, 4, 7, 8));

// The statements the writer prints that the dialect once lacked or read
// differently: surfaces, VecPoly, TexVecPoly, TexPolyShading, Brightness as
// a percentage and the texture list's colour order and "L" marker.
std::vector<std::uint8_t> MendedFormsCode() {
    CodeBuilder c;
    // Builder calls chain. Op writes an instruction word, and the sized calls write their values
    // in sequence.
    c.Label("start");
    c.Op(0x05).Op(0x08);
    c.Op(0x30).Int16(32767).Op(0x30).Int16(-32767).Op(0x30).Int16(24575);
    c.Op(0x68).Int16(1).Int16(-2).Int16(3);
    c.Op(0x1D).Word(3).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6).Word(7).Word(8).Word(9);
    c.Op(0x60).Word(3).Int16(1).Int16(2).Int16(3).Int16(4).Int16(5).Int16(6);
    for (std::uint16_t v = 1; v <= 9; ++v) c.Word(v);
    c.Op(0xBC).Int32(0x800);
    c.Op(0xB7).Word(1).Int32(0).Int32(0x85).Byte(0x10).Byte(0x20).Byte(0x30).Byte(0xFF).Int32(7).Float(0.5f);
    // The name is written in a 64-byte field filled out with zero bytes.
    c.Chars("a.bmp", 64, '\0');
    c.Op(0xBD);
    // Ends the block the same way each instruction case does.
    c.Return();
    return c.Build();
}

TEST(RoundTrip, MendedStatementForms) {
    asmtest::ScratchFolder folder;
    ExpectSameBytes(ListAndAssemble(folder, 1, MendedFormsCode()));
}

// One instruction (or a short group) per case, each listed from a model of
// its own and assembled again.
struct InstructionCase {
    const char* name;
    // Appends the case's instructions; the test then adds the return.
    std::function<void(CodeBuilder&)> build;
    // Layout 1 unless the case names another.
    int layout = 1;
};

// Lets gtest print a case by its name rather than by its raw bytes, which include a std::function.
void PrintTo(const InstructionCase& c, std::ostream* os) { *os << c.name; }

// Returns the builder so that the calls can go on chaining.
CodeBuilder& Floats(CodeBuilder& c, std::initializer_list<float> values) {
    for (float f : values) c.Float(f);
    return c;
}

std::vector<InstructionCase> InstructionCases() {
    return {
        {"Flow", [](CodeBuilder& c) {
             // Label "a" comes before its uses and "b" after its jump, so this case resolves both
             // backward and forward displacements, in 16-bit and in 32-bit fields.
             c.Label("a").Jump("b").Label("b").Call("a").Op(0x8A).Disp32("a").Op(0x88).Disp32("b");
             c.Op(0x89).Int32(1).Op(0x89).Disp32("a").Op(0x9F).Disp32("b").Op(0x9F).Int32(-1);
         }},
        {"CallsWithVariables", [](CodeBuilder& c) {
             c.Label("a").PbhCall("a", 0x1C).Op(0x41).Disp16("a").Word(0x6E);
             c.Op(0x4A).Disp16("a").Word(0x72).Int16(-1).Int16(2).Int16(300);
             // 32-bit values at the signed extremes and at zero.
             c.Op(0x63).Word(7).Int32(0x12345678).Int32(-1).Int32(0).Int32(0x7FFFFFFF);
         }},
        {"RotatedAndTransformCallSmallAngles", [](CodeBuilder& c) {
             c.Label("a").Op(0x33).Disp16("a").Int16(16384).Int16(-16384).Int16(8192);
             c.Op(0x46).Disp16("a").Int16(1).Int16(-2).Int16(3).Int16(4096).Word(0x4C).Int16(0).Word(0x4E)
                 .Int16(-4096).Word(0x6A);
         }},
        {"Conditions", [](CodeBuilder& c) {
             // Every condition jumps forward to "e", which is placed after the Nop at the end of
             // the group.
             c.IfVarRange("e", 0x6E, -5, 16384).IfVarAnd("e", 0x76, 4);
             c.Op(0x5F).Disp16("e").Word(10).Word(65535);
             c.Op(0xB3).Disp32("e").Word(0x50).Float(1.5f).Float(100.0f);
             c.Nop().Label("e");
         }},
        {"Variables", [](CodeBuilder& c) {
             c.Op(0x26).Word(0x7C).Word(65535).Op(0x7E).Word(0x28C).Word(4);
             c.Op(0x4D).Word(0x1234).Word(0xABCD).Op(0x4E).Word(0x10).Word(0x20);
             c.Op(0x40).Word(0x12).Op(0x65).Word(0xF0).Op(0x66).Word(0x1234);
         }},
        {"ScaleAndReference", [](CodeBuilder& c) {
             c.SetScaleX("s", 0, 65535, 8).Label("s");
             c.Op(0x3A).Disp16("s").Word(100).Word(65535).Word(0).Word(0x70);
         }},
        {"PointsAndDrawing", [](CodeBuilder& c) {
             // The first point holds the smallest and largest 16-bit values.
             c.Points(3, {{-32768, 32767, 0}, {1, 2, 3}});
             c.Op(0x29).Word(0).Word(1).Int16(1).Int16(2).Int16(3).Int16(0).Int16(32767).Int16(-32767);
             c.Op(0x0F).Int16(3).Op(0x10).Int16(4).Op(0x37).Int16(-1).Int16(0).Int16(1);
             c.Op(0x05).Op(0x38).Op(0x08);
         }},
        {"Polygons", [](CodeBuilder& c) {
             // The 32-bit field takes a value that needs more than 16 bits, with either sign.
             c.Poly(0, 32767, 0, -123456, {0, 1, 2, 3});
             c.Poly(-32767, 0, 0, 0, {4, 5, 6}, 0x2A);
             c.TexPoly(0, 0, 32767, 99999, {{0, 0, 255}, {1, 255, 255}, {2, -3, 0}});
             c.TexPoly(0, 0, -32767, -1, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 0x7A);
         }},
        {"Colours", [](CodeBuilder& c) {
             c.ShadedColor(0xF0, 0x05).Op(0x51).Byte(0xEF).Byte(0x00).SurfaceColor(0xF0, 0x2C);
             c.Op(0x2D).Byte(10).Byte(0xF0).Byte(20).Byte(30).Op(0x2E).Byte(0).Byte(0xFF).Byte(255).Byte(1);
             c.Op(0x30).Int16(32767).Op(0x30).Int16(0);
             // The second word is 0 in both uses; a non-zero second word has a case of its own
             // below.
             c.Op(0x8F).Word(1).Word(0).Op(0x8F).Word(0).Word(0);
             c.Op(0x93).Word(65535).Op(0x81).Int16(-5).Op(0xAC).Word(3).Op(0x68).Int16(1).Int16(2).Int16(3);
         }},
        {"Textures", [](CodeBuilder& c) {
             c.Bitmap("fuselage", ".bmp", 1, -2, 3, 4).Bitmap("a", ".r8");
             c.LoadBitMap(0, 0x0081, 0xFF, 0xEF, 0xF0, 0xF0, "Wing.bmp");
             // The all-ones 16-bit value appears in the first field.
             c.LoadBitMap(65535, 0x0003, 1, 2, 3, 4, "Tail1.bmp");
             c.Op(0x1E).Int16(-1);
         }},
        {"AnimateAndInterpolate", [](CodeBuilder& c) {
             c.Label("t").Op(0xAD).Disp32("t").Int32(1).Int32(-2).Int32(3).Float(0.5f).Float(-1.25f).Float(1e-3f);
             // −1 in the displacement field, used in place of a label.
             c.Op(0xAD).Int32(-1).Int32(0).Int32(0).Int32(0).Float(0).Float(0).Float(0);
             c.Op(0x9E).Disp32("t").Word(0x6C).Int32(2).Word(0x6E).Int32(-3).Word(0x70);
         }},
        {"VectorJumpStraightAhead", [](CodeBuilder& c) {
             // The final 32-bit value matches the 16-bit component 32767.
             c.Label("v").Op(0x25).Disp16("v").Int16(0).Int16(0).Int16(32767).Int32(32767);
         }},
        {"VersionBlock", [](CodeBuilder& c) {
             // The version block opens with this word and value and is closed by the 0xBD word at
             // its end.
             c.Op(0xBC).Int32(0x800);
             c.Op(0xB5).Word(1).Int32(0);
             Floats(c, {1.5f, -2.25f, 3, 0, 1, 0, 0.5f, 0.75f});
             c.Op(0xB6).Word(1).Int32(0);
             Floats(c, {1, 0.5f, 0.25f, 1, 0, 0, 0, 1, 0.125f, 0, 0, 0, 0, 0, 0, 0, 2});
             c.Op(0xB8).Int16(0).Int16(-1);
             c.Op(0xB9).Int16(0).Int16(4).Word(6).Word(0).Word(1).Word(2).Word(2).Word(3).Word(0);
             c.Op(0xBA).Int16(5).Int16(8).Word(2).Word(7).Word(6);
             c.Op(0xBD);
         }},
        {"CrashStartTarget", [](CodeBuilder& c) { c.Op(0x96).Disp16("c").Word(0x10).Nop().Label("c"); }},
        {"LightStraightAhead", [](CodeBuilder& c) {
             c.Op(0xB2).Word(4);
             Floats(c, {1.5f, -2, 3}).Int32(0);
             Floats(c, {0.5f, 0.25f}).Byte(0x10).Byte(0x20).Byte(0x30).Byte(0xFF);
             Floats(c, {0, 0, 1});
         }},
        {"TransformMatrixIdentity", [](CodeBuilder& c) {
             c.Op(0xAF);
             Floats(c, {10, -20, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1});
             // Runs in layout 11, which no other case uses.
             c.Op(0xAE);
         }, 11},
        {"DataTablesAfterJumps", [](CodeBuilder& c) {
             // Each table sits between a jump and the label that jump targets, so the tables are
             // reached only through the listing's data statements.
             c.Jump("t1").InterpolationTable({{0, 0}, {16384, -16384}}).Label("t1");
             c.Jump("t2").Word(3).Float(2.5f);
             Floats(c, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
             c.Word(1).Float(0.5f);
             Floats(c, {0.25f, 2, -3, 1});
             c.Label("t2");
         }},
        // Fields the listing's own text does not show, or shows in a form
        // that does not give the bytes back: the writer prints raw words, the
        // "m" forms or more digits for them.
        {"ShadedColor0x50", [](CodeBuilder& c) { c.Op(0x50).Byte(0xF0).Byte(0x05); }},
        {"RotatedCallLargeAngle", [](CodeBuilder& c) { c.Label("a").Op(0x33).Disp16("a").Int16(30000).Int16(0).Int16(0); }},
        {"TransparencySecondWord", [](CodeBuilder& c) { c.Op(0x8F).Word(1).Word(7); }},
        {"RefPointHiddenWord", [](CodeBuilder& c) { c.Label("s").Op(0x3A).Disp16("s").Word(1).Word(2).Word(9).Word(0x70); }},
        {"BitmapTrailingBytes", [](CodeBuilder& c) {
             // Two bytes follow the fixed-size name and extension fields.
             c.Op(0x18).Word(0).Word(0).Word(0).Word(0).Chars("gear", 8).Chars(".bmp", 4).Byte(1).Byte(2);
         }},
        {"BitmapUpperCaseName", [](CodeBuilder& c) { c.Bitmap("GEAR", ".BMP"); }},
        {"LoadBitmapFlagBits", [](CodeBuilder& c) { c.LoadBitMap(0, 0x00C1, 1, 2, 3, 4, "a.bmp"); }},
        {"BrightnessNeighbour", [](CodeBuilder& c) { c.Op(0x30).Int16(16383); }},
        {"VectorJumpBack", [](CodeBuilder& c) {
             // The last value is −2 × 32767, the back-facing counterpart of the
             // VectorJumpStraightAhead case.
             c.Label("v").Op(0x25).Disp16("v").Int16(0).Int16(0).Int16(-32767).Int32(-65534);
         }},
        {"VectorJumpUp", [](CodeBuilder& c) { c.Label("v").Op(0x25).Disp16("v").Int16(0).Int16(32767).Int16(0).Int32(0); }},
        {"VectorJumpNotUnit", [](CodeBuilder& c) { c.Label("v").Op(0x25).Disp16("v").Int16(100).Int16(200).Int16(300).Int32(0); }},
        {"LightOddDirection", [](CodeBuilder& c) {
             c.Op(0xB2).Word(4);
             Floats(c, {1.23f, -2, 3}).Int32(0);
             Floats(c, {0.123456f, 0.25f}).Byte(0x10).Byte(0x20).Byte(0x30).Byte(0xFF);
             // A direction that is not one of the axes, with components 0.3, 0.4 and 0.5.
             Floats(c, {0.3f, 0.4f, 0.5f});
         }},
        {"TransformMatAngleForm", [](CodeBuilder& c) {
             c.Op(0xAF);
             // The rows use 0.6 and 0.8, a rotation about one axis.
             Floats(c, {10, -20, 30, 0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 0, 0, 1});
             c.Op(0xAE);
         }},
        {"TextureNameWithABlank", [](CodeBuilder& c) {
             c.Op(0xBC).Int32(0x800).Op(0xB7).Word(1).Int32(0).Int32(3).Byte(1).Byte(2).Byte(3).Byte(4).Int32(7);
             // The name contains a space and is padded with zero bytes to 64.
             c.Float(0.5f).Chars("my tex.bmp", 64, '\0').Op(0xBD);
         }},
        {"IfInFFraction", [](CodeBuilder& c) { c.Op(0xB3).Disp32("e").Word(0x50).Float(1.55f).Float(2.0f).Label("e"); }},
        {"DrawLineListVertexCount", [](CodeBuilder& c) {
             c.Op(0xBC).Int32(0x800).Op(0xBA).Int16(5).Int16(3).Word(2).Word(7).Word(6).Op(0xBD);
         }},
    };
}

class InstructionRoundTrip : public ::testing::TestWithParam<InstructionCase> {};

TEST_P(InstructionRoundTrip, GivesBackTheBytes) {
    const auto& c = GetParam();
    CodeBuilder code;
    c.build(code);
    // Every case ends with a return, just as MendedFormsCode does.
    code.Return();
    // A fresh folder for each case keeps each one's model, listing, log and .bgl apart from the
    // others.
    asmtest::ScratchFolder folder;
    ExpectSameBytes(ListAndAssemble(folder, c.layout, code.Build()));
}

INSTANTIATE_TEST_SUITE_P(Instructions, InstructionRoundTrip, ::testing::ValuesIn(InstructionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::library::test
