// The listing walk: labels that fall inside instructions or past the code,
// dummy jumps, unknown codes, the layout data forms, the macro listing's
// cut, and code that runs past the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "common/text_format.hpp"
#include "scripted_ui.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"

namespace quorvel {
namespace {

using testkit::CodeBuilder;

struct Opened {
    ModelSession s;
    std::vector<std::uint8_t> file;
    ScriptedUi ui;
    std::int32_t codeStart = 0;

    std::int32_t At(const CodeBuilder& b, const std::string& label) const {
        return codeStart + static_cast<std::int32_t>(b.OffsetOf(label));
    }
    void AddTarget(std::int32_t t) {
        s.targetOffsets.insert(std::upper_bound(s.targetOffsets.begin() + 1, s.targetOffsets.end(), t), t);
    }
    void PutWord(std::int32_t at, std::uint16_t w) {
        file[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(w & 0xFF);
        file[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(w >> 8);
    }
    ListingText List(ListingMode mode = ListingMode::Standard) {
        ListingRequest r = MakeListingRequest(s, "model.scx", mode);
        return BuildSourceListing(s, r, file, ui);
    }
};

std::unique_ptr<Opened> Open(const CodeBuilder& code, int layout = 7) {
    auto o = std::make_unique<Opened>();
    testkit::ModelOptions options;
    options.fullRoom = false;
    o->file = testkit::BuildModel(layout, code.Build(), options);
    auto noChecker = [](const std::string&) { return false; };
    EXPECT_TRUE(IdentifyModelBytes(o->s, "model.mdl", o->file, o->ui, noChecker));
    EXPECT_FALSE(ScanModelCode(o->s, o->file, o->ui)) << ::testing::PrintToString(o->ui.Texts());
    o->codeStart = o->s.bglOffset;
    return o;
}

// Entry code that hands over to the label "main".
CodeBuilder WithEntry() {
    CodeBuilder b;
    b.Perspective().PbhCall("main", 0x1C).Return().Label("main");
    return b;
}

std::string Hex6(std::int64_t v) { return Format("%6.6x", {v}); }

TEST(ListingLabels, TargetsInsideInstructionsMoveToTheNextBoundaries) {
    CodeBuilder b = WithEntry();
    b.Label("points").Points(0, {{1, 2, 3}, {4, 5, 6}}).Label("r1").Return().Label("r2").Return();
    auto o = Open(b);
    o->AddTarget(o->At(b, "points") + 2);
    o->AddTarget(o->At(b, "points") + 4);
    auto t = o->List();
    ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
    // The first is placed after the Points list, the second after the next
    // instruction; each comment names where the walk stood.
    const std::string expected = "\t )\r\n"
                                 ";  *~*~* Dummy Jump Label *~*~* at address 0x" + Hex6(o->At(b, "r1")) + "\r\n"
                                 ":L" + Hex6(o->At(b, "points") + 2) + "\r\n"
                                 "    Return\r\n"
                                 ";  *~*~* Dummy Jump Label *~*~* at address 0x" + Hex6(o->At(b, "r2")) + "\r\n"
                                 ":L" + Hex6(o->At(b, "points") + 4) + "\r\n"
                                 "    Return\r\n";
    EXPECT_NE(t.text.find(expected), std::string::npos) << t.text;
}

TEST(ListingLabels, TargetsPastTheCodeBecomeExtraLabels) {
    CodeBuilder b = WithEntry();
    b.Return();
    auto o = Open(b);
    const std::int32_t end = o->s.bglOffset + o->s.bglLength;
    o->AddTarget(end + 2);
    o->AddTarget(end + 6);
    auto t = o->List(ListingMode::MultiResMacro);
    ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
    const std::string expected = "    Return\r\n:L" + Hex6(end) + "@\r\n" +
                                 ";  *~*~* Extra Label *~*~*\r\n:L" + Hex6(end + 2) + "@\r\n" +
                                 ";  *~*~* Extra Label *~*~*\r\n:L" + Hex6(end + 6) + "@\r\n" +
                                 ";;;End of Macro File\r\n\r\n";
    EXPECT_NE(t.text.find(expected), std::string::npos) << t.text;
}

TEST(ListingLabels, DummyJumpInTheEntryCode) {
    CodeBuilder b;
    b.Perspective().Op(0x0D).Int16(-2).PbhCall("main", 0x1C).Return().Label("main").Return();
    auto o = Open(b);
    auto standard = o->List();
    ASSERT_EQ(standard.outcome, ListingText::Outcome::Complete);
    EXPECT_NE(standard.text.find("    Perspective\r\n; ***** Dummy Jump ***** \r\n    dwx( 000D FFFE )\r\n\r\n"
                                 "    PBHCall("),
              std::string::npos)
        << standard.text;
    // The master listing leaves the raw line out (only the empty line stays).
    auto master = o->List(ListingMode::MultiResMaster);
    ASSERT_EQ(master.outcome, ListingText::Outcome::Complete);
    EXPECT_NE(master.text.find("    Perspective\r\n\r\n    PBHCall("), std::string::npos) << master.text;
}

TEST(ListingLabels, ForwardJumpInTheEntryCodeIsALabelledJump) {
    CodeBuilder b;
    b.Perspective().Jump("on").Label("on").PbhCall("main", 0x1C).Return().Label("main").Return();
    auto o = Open(b);
    auto t = o->List(ListingMode::MultiResMaster);
    EXPECT_NE(t.text.find("    Jump( :L" + Hex6(o->At(b, "on")) + "@ )\r\n\r\n:L" + Hex6(o->At(b, "on")) + "@\r\n"),
              std::string::npos)
        << t.text;
}

TEST(ListingUnknownCodes, StopTheListingWithTheirMessage) {
    for (std::uint16_t code : {0x4F, 0x6B, 0x8E, 0xC7}) {
        CodeBuilder b = WithEntry();
        b.Label("x").Nop().Return().Return();
        auto o = Open(b);
        o->PutWord(o->At(b, "x"), code);
        auto t = o->List();
        EXPECT_EQ(t.outcome, ListingText::Outcome::Failed);
        EXPECT_TRUE(t.text.empty());
        ASSERT_FALSE(o->ui.messages.empty());
        EXPECT_EQ(o->ui.messages.back().text,
                  Format("Unidentified Hex Code $H%2.2x at Hex Offset $H%4.4x", {code, o->At(b, "x")}));
        EXPECT_EQ(o->ui.messages.back().kind, MessageKind::Error);
    }
}

TEST(ListingUnknownCodes, InTheLastWordTheListingEndsThere) {
    CodeBuilder b = WithEntry();
    b.Return().Label("x").Nop();
    auto o = Open(b);
    o->PutWord(o->At(b, "x"), 0x6B);
    auto t = o->List();
    EXPECT_EQ(t.outcome, ListingText::Outcome::StoppedAtEndWord);
    EXPECT_EQ(t.text.substr(t.text.size() - 18), "    Return\r\nEndA\r\n");
    EXPECT_EQ(o->ui.messages.back().text,
              Format("Unidentified Hex Code $H6B at End of File (Hex Offset $H%4.4x)", {o->At(b, "x")}));
    EXPECT_EQ(o->ui.messages.back().kind, MessageKind::Warning);
}

TEST(ListingUnknownCodes, EntryCodeUnknownCodeAbandonsTheListing) {
    CodeBuilder b;
    b.Perspective().Label("x").Op(0x30).Int16(1).PbhCall("main", 0x1C).Return().Label("main").Return();
    auto o = Open(b);  // Brightness is not in the entry code's set
    auto t = o->List();
    EXPECT_EQ(t.outcome, ListingText::Outcome::Failed);
    EXPECT_EQ(o->ui.messages.back().text, Format("Unidentified Code $H30 at $H%4.4x in Header Code", {o->At(b, "x")}));
}

TEST(ListingInput, CodeRunningPastTheFileIsAnErrorNotAPartialListing) {
    CodeBuilder b = WithEntry();
    b.Points(0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).Return();
    auto o = Open(b);
    o->file.resize(static_cast<std::size_t>(o->s.bglOffset + o->s.bglLength - 8));
    auto t = o->List();
    EXPECT_EQ(t.outcome, ListingText::Outcome::Failed);
    EXPECT_TRUE(t.text.empty());
    EXPECT_EQ(o->ui.messages.back().text, "FileSeek Error");
}

TEST(ListingLayouts, Layout8DataBlockRunsToTheNextLabel) {
    CodeBuilder b;
    b.Perspective().PbhCall("main", 0x1C).Return().Label("main");
    b.Call("block").Call("next").Return().Label("block").Word(0x0002).Word(7).Word(8).Label("next").Return();
    auto o = Open(b, 8);
    auto t = o->List();
    ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
    EXPECT_NE(t.text.find(":L" + Hex6(o->At(b, "block")) + "\r\n;*****  Data Table 6 bytes\r\n    Dwx( 02 0007 0008 )\r\n:L" +
                          Hex6(o->At(b, "next")) + "\r\n    Return\r\n"),
              std::string::npos)
        << t.text;
}

TEST(ListingLayouts, Layout11InterpolateTableAfterAJump) {
    CodeBuilder b;
    b.Perspective().PbhCall("main", 0x1C).Return().Label("main");
    b.Jump("after").Word(0x0002).Int16(1).Int16(2).Int16(3).Int16(4).Label("after").Nop().Return();
    auto o = Open(b, 11);
    auto t = o->List();
    ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
    EXPECT_NE(t.text.find(";   Interpolate data table\r\n    Dwd( 2 1 2 3 4 )\r\n:L" + Hex6(o->At(b, "after")) +
                          "\r\n    Nop\r\n"),
              std::string::npos)
        << t.text;
}

TEST(ListingMacro, TrailingPointsListOfLayouts6And7IsLeftOut) {
    std::vector<testkit::Vertex> shadow(80, testkit::Vertex{1, 0, 1});  // 6 + 80 * 6 = 486 bytes
    for (int layout : {6, 7}) {
        CodeBuilder b = WithEntry();
        b.SurfaceColor(1, 2).Return().Label("shadow").Points(0, shadow);
        auto o = Open(b, layout);
        auto macro = o->List(ListingMode::MultiResMacro);
        ASSERT_EQ(macro.outcome, ListingText::Outcome::Complete);
        EXPECT_EQ(macro.text.find("    Points( 0"), std::string::npos) << layout;
        // Its label stays, after the code, so that references still assemble.
        const std::string tail = "    Return\r\n:L" + Hex6(o->At(b, "shadow")) + "@\r\n;  *~*~* Extra Label *~*~*\r\n";
        EXPECT_NE(macro.text.find(tail), std::string::npos) << macro.text;
        EXPECT_NE(o->List().text.find("    Points( 0    ; 80 points"), std::string::npos);
    }
}

// Only a shadow list that is the walk's last instruction is left out: a
// word 0x001A inside other data, or a shorter Points list with code after
// it, keeps the code whole.
TEST(ListingMacro, PointsWordThatIsNoShadowKeepsTheCode) {
    auto tailOf = [](CodeBuilder& b, int n) {
        // Nops that leave n bytes of the last 486 to the code around them.
        for (std::size_t want = 486 - n; want > 0; want -= 2) b.Nop();
    };
    std::vector<testkit::Vertex> ten(10, testkit::Vertex{1, 0, 1});
    for (int layout : {6, 7}) {
        CodeBuilder inData = WithEntry();
        inData.Label("call").Op(0x23).Word(0x001A);  // a Call whose displacement word is 0x001A
        tailOf(inData, 2 + 2);
        inData.Return();
        CodeBuilder shortList = WithEntry();
        shortList.Label("list").Points(0, ten).Call("sub");
        tailOf(shortList, 66 + 4 + 2);
        shortList.Label("sub").Return();
        for (CodeBuilder* b : {&inData, &shortList}) {
            auto o = Open(*b, layout);
            auto macro = o->List(ListingMode::MultiResMacro);
            ASSERT_EQ(macro.outcome, ListingText::Outcome::Complete);
            EXPECT_EQ(macro.text.find("Extra Label"), std::string::npos) << layout << "\n" << macro.text;
        }
    }
}

TEST(ListingRequest, MainCodeStartFallsBackToTheWholeBlock) {
    ModelSession s;
    s.mdlFormat = 7;
    s.bglOffset = 4268;
    s.bglLength = 100;
    s.firstPbhCallTarget = 4300;
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeStart, 4300);
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeLength, 68);
    s.firstPbhCallTarget = 0;  // no PBHCall: everything is main code
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeStart, 4268);
    s.mdlFormat = 1;
    s.bglOffset = 5352;
    s.firstPbhCallTarget = 5400;  // layout 1 has no entry code
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeStart, 5352);
    EXPECT_EQ(SourceNameOf("dir/ my model.v2.scx"), "my model");
}

}  // namespace
}  // namespace quorvel
