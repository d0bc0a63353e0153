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
    EXPECT_TRUE(IdentifyModelBytes(o->s, "model.mdl", o->file));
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

// A label inside an instruction stands at its own offset: the instruction
// is written as raw words around it, so that every reference to the label
// assembles to the displacement the model holds.
TEST(ListingLabels, TargetsInsideInstructionsStandAtTheirOwnOffsets) {
    CodeBuilder b = WithEntry();
    b.Label("points").Points(0, {{1, 2, 3}, {4, 5, 6}}).Label("r1").Return().Label("r2").Return();
    auto o = Open(b);
    o->AddTarget(o->At(b, "points") + 2);
    o->AddTarget(o->At(b, "points") + 4);
    o->AddTarget(o->At(b, "r2") + 1);  // an odd offset, the block's last byte
    auto t = o->List();
    ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
    EXPECT_TRUE(t.warning.empty());
    const std::string expected = ":L" + Hex6(o->At(b, "points")) + "\r\n"
                                 ";**** Points( ) with a Call or Jump target inside it - written as raw data ****\r\n"
                                 "    dwx( 001A )\r\n"
                                 ":L" + Hex6(o->At(b, "points") + 2) + "\r\n"
                                 "    dwx( 0000 )\r\n"
                                 ":L" + Hex6(o->At(b, "points") + 4) + "\r\n"
                                 "    dwx( 0002 0001 0002 0003 0004 0005 0006 )\r\n"
                                 "    Return\r\n"
                                 ";**** Return( ) with a Call or Jump target inside it - written as raw data ****\r\n"
                                 "    Dbd( 34 )\r\n"
                                 ":L" + Hex6(o->At(b, "r2") + 1) + "\r\n"
                                 "    Dbd( 0 )\r\n";
    EXPECT_NE(t.text.find(expected), std::string::npos) << t.text;
    EXPECT_EQ(t.text.find("Dummy Jump Label"), std::string::npos);
}

// What does not fit where the scan's walk puts it (a count that runs past
// the code block, a table whose rows run past the Jump's target) is written
// as raw words up to there, labels at their own offsets; the listing reads
// nothing past the block.
TEST(ListingLabels, PiecesThatDoNotFitTheirPlaceAreWrittenRaw) {
    struct Case {
        const char* name;
        CodeBuilder code;
        std::string patched;          // label of the word to patch
        std::uint16_t word;
        std::string from, limit;      // the raw words run from one label to the other
        std::string expected;         // the comment and the raw words
    };
    CodeBuilder pastBlock = WithEntry();
    pastBlock.Call("r").Label("pts").Op(0x1A).Word(0).Label("count").Word(1).Word(1).Word(2).Word(3);
    pastBlock.Label("r").Return().Return().Label("end");
    CodeBuilder pastTarget = WithEntry();
    pastTarget.Jump("after").Label("table").InterpolationTable({{1, 2}}).Label("after").Return();
    pastTarget.Label("rows");
    Case cases[] = {
        {"count past the block", pastBlock, "count", 2, "pts", "end",
         ";**** Points( ) running past the end of the code block - written as raw data ****\r\n"
         "    dwx( 001A 0000 0002 0001 0002 0003 )\r\n:L@r\r\n    dwx( 0022 0022 )\r\n"},
        {"rows past the Jump's target", pastTarget, "", 3, "table", "after",
         ";**** Interpolate Data Table overlapping the instruction at :L@after - written as raw data ****\r\n"
         "    dwx( 0000 0000 0000 0000 0000 0000 0003 0001 0002 )\r\n:L@after\r\n    Return\r\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = Open(c.code);
        // The row count of the table is its seventh word.
        const std::int32_t at = c.patched.empty() ? o->At(c.code, "table") + 12 : o->At(c.code, c.patched);
        o->PutWord(at, c.word);
        ASSERT_FALSE(ScanModelCode(o->s, o->file, o->ui));
        std::string expected = c.expected;
        for (const char* label : {"r", "after"}) {
            const std::string mark = std::string(":L@") + label;
            for (auto p = expected.find(mark); p != std::string::npos; p = expected.find(mark))
                expected.replace(p, mark.size(), ":L" + Hex6(o->At(c.code, label)));
        }
        auto t = o->List();
        ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
        EXPECT_NE(t.text.find(":L" + Hex6(o->At(c.code, c.from)) + "\r\n" + expected), std::string::npos) << t.text;
        EXPECT_TRUE(t.warning.empty());
        // The same listing from the bytes up to the block's end.
        o->file.resize(static_cast<std::size_t>(o->s.bglOffset + o->s.bglLength));
        EXPECT_EQ(o->List().text, t.text);
    }
}

// The one form that leaves code out, a short polygon in a multi-resolution
// listing, is a warning naming the first place and counting the others;
// the same polygon kept as raw words (it holds a label) is none.
TEST(ListingWarnings, NameWhatTheListingLeavesOut) {
    CodeBuilder b = WithEntry();
    b.Label("p1").Poly(0, 0, 32767, 0, {0, 1}).Label("p2").Poly(0, 0, 32767, 0, {2}).Return();
    auto o = Open(b);
    EXPECT_TRUE(o->List().warning.empty());
    const std::string first = Format("Poly( ) with less than 3 vertices left out at Hex Offset $H%4.4x", {o->At(b, "p1")});
    for (ListingMode mode : {ListingMode::MultiResMaster, ListingMode::MultiResMacro}) {
        auto t = o->List(mode);
        ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
        EXPECT_EQ(t.warning, "This listing will not assemble back to the model's code unchanged: " + first +
                                 " (and 1 more place)");
    }
    o->AddTarget(o->At(b, "p2") + 2);
    auto t = o->List(ListingMode::MultiResMacro);
    EXPECT_EQ(t.warning, "This listing will not assemble back to the model's code unchanged: " + first);
    EXPECT_NE(t.text.find(";**** Poly( ) with a Call or Jump target inside it"), std::string::npos) << t.text;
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
    // The master listing keeps the raw Jump too: without it the entry code
    // would lose four bytes.
    for (ListingMode mode : {ListingMode::Standard, ListingMode::MultiResMaster}) {
        auto t = o->List(mode);
        ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
        EXPECT_NE(t.text.find("    Perspective\r\n; ***** Dummy Jump ***** \r\n    dwx( 000D FFFE )\r\n\r\n"
                              "    PBHCall("),
                  std::string::npos)
            << t.text;
    }
}

// A master assembles its entry code apart from its main code, with the
// resolution preamble between, which the main code's start label leads to:
// a Jump or Call from one into the other, or back to the main code's start,
// keeps its displacement, where a label would change it.
TEST(ListingLabels, MasterJumpsBetweenEntryAndMainCodeKeepTheirDisplacements) {
    CodeBuilder b;
    b.Perspective().Label("jump").Jump("later").Label("pbh").PbhCall("main", 0x1C).Return();
    b.Label("main").Return().Label("later").Label("call").Call("pbh").Label("again").Call("main").Return();
    auto o = Open(b);
    auto standard = o->List();
    for (const char* target : {"later", "pbh", "main"})
        EXPECT_NE(standard.text.find(":L" + Hex6(o->At(b, target)) + " )"), std::string::npos) << standard.text;
    auto master = o->List(ListingMode::MultiResMaster);
    EXPECT_NE(master.text.find("    dwx( 000D " + Format("%4.4x", {o->At(b, "later") - o->At(b, "jump")}) + " )"),
              std::string::npos)
        << master.text;
    for (auto [call, target] : {std::pair{"call", "pbh"}, std::pair{"again", "main"}})
        EXPECT_NE(master.text.find("    Call( :[" + std::to_string(o->At(b, target) - o->At(b, call)) + "] )"),
                  std::string::npos)
            << master.text;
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
    for (std::uint16_t code : {0x4F, 0x6B, 0xC7}) {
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

// The listing ends there, after the word itself ("EndA" alone would put an
// end word in its place) and the labels past it. A macro listing ends as a
// macro file does: an "EndA" in it would end the master that takes it in.
TEST(ListingUnknownCodes, InTheLastWordTheListingEndsThere) {
    CodeBuilder b = WithEntry();
    b.Return().Label("x").Nop();
    auto o = Open(b);
    o->PutWord(o->At(b, "x"), 0x6B);
    const std::string word = "    Return\r\n;**** Unidentified Hex Code at the end of the code - written as raw data ****\r\n"
                             "    dwx( 006B )\r\n;  *~*~* Extra Label *~*~*\r\n:L" + Hex6(o->At(b, "x") + 2);
    auto macro = o->List(ListingMode::MultiResMacro);
    EXPECT_EQ(macro.outcome, ListingText::Outcome::StoppedAtEndWord);
    EXPECT_NE(macro.text.find(word + "@\r\n;;;End of Macro File\r\n"), std::string::npos) << macro.text;
    auto t = o->List();
    EXPECT_EQ(t.outcome, ListingText::Outcome::StoppedAtEndWord);
    const std::string end = word + "\r\nEndA\r\n";
    ASSERT_GE(t.text.size(), end.size());
    EXPECT_EQ(t.text.substr(t.text.size() - end.size()), end);
    EXPECT_EQ(o->ui.messages.back().text,
              Format("Unidentified Hex Code $H6B at End of File (Hex Offset $H%4.4x)", {o->At(b, "x")}));
    EXPECT_EQ(o->ui.messages.back().kind, MessageKind::Warning);

    // A data table's word there is no end word either: it stays, and the
    // listing goes on to its end.
    o->PutWord(o->At(b, "x"), 0x0001);
    t = o->List();
    EXPECT_EQ(t.outcome, ListingText::Outcome::Complete);
    EXPECT_NE(t.text.find("    Return\r\n;**** Animate Translation Data Table word at the end of the code - written as "
                          "raw data ****\r\n    dwx( 0001 )\r\n"),
              std::string::npos)
        << t.text;
}

// The scan walks the entry and the main code in one sweep: whatever it
// walks in either is an instruction in both. A code it does not know still
// abandons the listing.
TEST(ListingUnknownCodes, EitherWalkListsWhatTheScanWalks) {
    CodeBuilder b;
    b.Perspective().Label("x").Op(0x30).Int16(1).PbhCall("main", 0x1C).Return().Label("main");
    b.Label("y").Op(0x8E).Word(7).Return();
    auto o = Open(b);  // Brightness is not in the entry code's set, nor VFileMarker in the main code's
    auto t = o->List();
    ASSERT_EQ(t.outcome, ListingText::Outcome::Complete);
    EXPECT_NE(t.text.find("    Perspective\r\n    Brightness( "), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("    VFileMarker( 7 )"), std::string::npos) << t.text;

    o->PutWord(o->At(b, "x"), 0xC7);
    t = o->List();
    EXPECT_EQ(t.outcome, ListingText::Outcome::Failed);
    ASSERT_FALSE(o->ui.messages.empty());
    EXPECT_EQ(o->ui.messages.back().text, Format("Unidentified Code $HC7 at $H%4.4x in Header Code", {o->At(b, "x")}));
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
    s.commandOffsets = {0, 4268, 4274, 4300, 4304};
    s.firstPbhCallTarget = 4300;
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeStart, 4300);
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeLength, 68);
    s.firstPbhCallTarget = 4302;  // inside an instruction
    EXPECT_EQ(MakeListingRequest(s, "a.scx", ListingMode::Standard).mainCodeStart, 4268);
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
