// The walk: instruction offsets, data jumped over, the stop messages, label
// targets and their pruning, and the limits that end an open.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "scan_fixture.hpp"

namespace quorvel {
namespace {

using scantest::kFsdsBase;
using scantest::Scan;
using testkit::CodeBuilder;

// Appends the decimal index to the prefix, e.g. Name("r", 12) gives "r12", so each generated
// routine or texture gets a distinct name.
std::string Name(const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// A Perspective and then one zero word that ends the block. The zero word's own offset (kFsdsBase
// + 2) becomes a target, so the table holds the start, that word and the end at kFsdsBase + 4.
// That is three entries before pruning, and none are removed.
TEST(ScanWalk, PerspectiveAndEofWord) {
    auto r = Scan(CodeBuilder().Perspective().Word(0x0000).Build());
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    EXPECT_EQ(r->s.CommandCount(), 3);
    EXPECT_EQ(r->s.commandOffsets[1], kFsdsBase);
    EXPECT_EQ(r->s.commandOffsets[2], kFsdsBase + 2);
    // Targets come back in ascending order, so the comparison is against a sorted list.
    EXPECT_EQ(r->Targets(), (std::vector<std::int32_t>{kFsdsBase, kFsdsBase + 2, kFsdsBase + 4}));
    EXPECT_EQ(r->s.callsBeforePrune, 3);
    EXPECT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 0);
    // The two executed instructions are counted under their opcodes. A block with no point lists
    // produces no parts.
    EXPECT_EQ(r->s.opcodeCounts[0x76], 1);
    EXPECT_EQ(r->s.opcodeCounts[0x00], 1);
    EXPECT_TRUE(r->ui.messages.empty());
}

// The first word after an unconditional Jump is entered as one command whatever its value, and the
// rest of the block up to "over" is passed over undecoded. For example, {0, 1, 2, 3, 4, 5, 0}
// still gives five commands. Only 0x0000, 0x0001 and 0x0003 also put that word's offset in the
// target table.
TEST(ScanWalk, WordsAfterAJumpAreDataJumpedOver) {
    struct Case {
        std::vector<std::uint16_t> data;
        bool dataIsTarget;  // 0x0000, 0x0001, 0x0003 record their own offset
    } cases[] = {
        {{0x0000, 1, 2, 3, 4, 5, 0}, true},
        {{0x0001, 0xFFFF, 0x1234}, true},
        {{0x0003, 0x0022}, true},
        {{0x00C5, 0x0076}, false},
        {{0x004F, 0x0000}, false},  // named but not walked
        {{0x006B}, false},
        {{0xFFFF, 0x0001}, false},
    };
    for (const auto& c : cases) {
        CodeBuilder b;
        b.Perspective().Jump("over").Label("data");
        for (auto w : c.data) b.Word(w);
        b.Label("over").Return();
        auto r = Scan(b.Build());
        // Tags each failure with the case's first data word, written in decimal.
        const std::string what = "first word " + std::to_string(c.data[0]);
        ASSERT_TRUE(r->ok) << what << ::testing::PrintToString(r->ui.Texts());
        EXPECT_TRUE(r->ui.messages.empty()) << what;
        // Perspective, Jump, the data word, Return.
        EXPECT_EQ(r->s.CommandCount(), 5) << what;
        EXPECT_EQ(r->s.commandOffsets[4], kFsdsBase + static_cast<std::int32_t>(b.OffsetOf("over"))) << what;
        auto t = r->Targets();
        const std::int32_t data = kFsdsBase + static_cast<std::int32_t>(b.OffsetOf("data"));
        const std::int32_t over = kFsdsBase + static_cast<std::int32_t>(b.OffsetOf("over"));
        // The Jump's target and the place where the walk resumes are the same offset, and the
        // table must hold it once.
        EXPECT_EQ(std::count(t.begin(), t.end(), over), 1) << what;
        EXPECT_EQ(std::count(t.begin(), t.end(), data), c.dataIsTarget ? 1 : 0) << what;
    }
}

// Without a preceding jump, an unknown word ends the scan with an error that names the word and
// the offset in hex. When that word is the last one in the block, nothing follows it and the scan
// succeeds with three commands.
TEST(ScanWalk, WordsNotAfterAJumpStopTheScan) {
    struct Case {
        std::uint16_t word;
        bool lastWord;
        std::string message;  // empty: the scan succeeds
    } cases[] = {
        {0x0001, false, "Unidentified Code $H01 at $H10AE (1)"},
        {0x0003, false, "Unidentified Code $H03 at $H10AE (1)"},
        {0x00C5, false, "Unidentified Code $HC5 at $H10AE (3)"},
        {0x004F, false, "Unidentified Code $H4F at $H10AE (3)"},
        {0x1234, false, "Unidentified Code $H1234 at $H10AE (3)"},
        {0x0001, true, ""},
        {0x0003, true, ""},
        {0x00C5, true, ""},
    };
    for (const auto& c : cases) {
        CodeBuilder b;
        b.Perspective().Word(c.word);
        // The Return is left out for lastWord cases, so that the unknown word is the final word of
        // the block.
        if (!c.lastWord) b.Return();
        auto r = Scan(b.Build());
        ASSERT_TRUE(r->identified);
        if (c.message.empty()) {
            EXPECT_TRUE(r->ok) << c.word;
            EXPECT_EQ(r->s.CommandCount(), 3) << c.word;
            continue;
        }
        EXPECT_FALSE(r->ok) << c.word;
        ASSERT_EQ(r->ui.messages.size(), 1u) << c.word;
        EXPECT_EQ(r->ui.messages[0].text, c.message);
        EXPECT_EQ(r->ui.messages[0].kind, MessageKind::Error);
        // Nothing of the failed scan stays in use.
        EXPECT_EQ(r->s.mdlFormat, 0);
        EXPECT_EQ(r->s.CommandCount(), 1);
        EXPECT_TRUE(r->checkerCalls.empty());
    }
}

// A zero word with more code after it is an early end. The scan fails, the checker runs once on
// "model.mdl", and every message is Information. The corrected flag adds a second message telling
// the user to reopen the file.
TEST(ScanWalk, EarlyEofWordRunsTheChecker) {
    for (bool corrected : {false, true}) {
        auto r = Scan(CodeBuilder().Perspective().Word(0x0000).Return().Build(), 7, {}, corrected);
        EXPECT_FALSE(r->ok);
        EXPECT_EQ(r->checkerCalls, std::vector<std::string>{"model.mdl"});
        std::vector<std::string> expected{"Invalid BGL EOF Byte. Click OK to Run Travik"};
        if (corrected) expected.push_back("Click OK, and then re-open the corrected file");
        EXPECT_EQ(r->ui.Texts(), expected);
        for (const auto& m : r->ui.messages) EXPECT_EQ(m.kind, MessageKind::Information);
    }
}

// The expected table is the start, then each listed label's offset in the given order, then the
// end, then any beyond target. callsBeforePrune is the count the walk reached before the table was
// pruned.
TEST(ScanLabels, TargetCases) {
    struct Case {
        const char* name;
        CodeBuilder code;
        std::vector<std::string> labels;  // expected targets besides the start and the end
        std::int32_t beyond = 0;          // a target past the block, relative to the start
        int callsBeforePrune;
    };
    std::vector<Case> cases;
    {
        // The relative jump sits at offset 2, so its target is 2 - 0x100, which is before the
        // block. Only the start and the end are counted.
        Case c{"jump before the block", {}, {}, 0, 2};
        c.code.Perspective().Op(0x0D).Int16(-0x100).Return();
        cases.push_back(c);
    }
    {
        Case c{"jump to the block start", {}, {}, 0, 2};
        c.code.Label("start").Perspective().Jump("start").Return();
        cases.push_back(c);
    }
    {
        // The same routine twice; a call before the block is dropped.
        Case c{"duplicates", {}, {"r"}, 0, 3};
        // Three entries before pruning means the second Call("r") and the 0x23 target before the
        // block both leave the count at start, r and end.
        c.code.Perspective().Call("r").Call("r").Op(0x23).Int16(-0x40).Return().Label("r").Return();
        cases.push_back(c);
    }
    {
        // A target inside SetVar is removed; one past the block stays.
        Case c{"inside and beyond", {}, {}, 0x202, 4};
        // The 0x23 at offset 2 with displacement 0x200 targets 0x202, past the block, and that
        // entry stays. "mid" falls inside the SetVar operands and is pruned out of the four
        // entries.
        c.code.Perspective().Op(0x23).Int16(0x200).Call("mid").Return().Op(0x26).Label("mid").Word(0x10).Word(1);
        c.code.Return().Return().Return();
        cases.push_back(c);
    }
    {
        // CrashStart's label is printed in the listing.
        Case c{"crash start", {}, {"crash"}, 0, 3};
        c.code.Perspective().Op(0x96).Disp16("crash").Word(0).Return().Label("crash").Return();
        cases.push_back(c);
    }
    {
        // Every displacement instruction gives a target, and a point list
        // is a label of its own.
        Case c{"every kind", {}, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "p"}, 0, 17};
        c.code.Perspective().Op(0x24).Disp16("a").Word(0x10).Int16(0).Int16(1);
        c.code.Op(0x33).Disp16("b").Int16(0).Int16(0).Int16(0);
        c.code.Op(0x25).Disp16("c").Int16(0).Int16(0).Int16(0).Int32(0);
        c.code.Op(0x39).Disp16("d").Word(0x10).Word(1);
        c.code.Op(0x5F).Disp16("e").Word(1).Word(2);
        c.code.Op(0x3A).Disp16("f").Word(0).Word(0).Word(0).Word(0x10);
        c.code.Op(0x4A).Disp16("g").Word(0x10).Int16(0).Int16(0).Int16(0);
        c.code.Op(0x41).Disp16("h").Word(0x10);
        c.code.Op(0x46).Disp16("i").Int16(0).Int16(0).Int16(0).Int16(0).Word(0).Int16(0).Word(0).Int16(0).Word(0);
        c.code.Op(0x88).Disp32("j").Op(0x89).Disp32("k").Op(0x8A).Disp32("l");
        c.code.Op(0x9F).Disp32("m").Op(0xB3).Disp32("n").Word(0x10).Float(0).Float(1);
        // The [1] comment and the one on 0x9E mark instructions whose operands give no target,
        // even though they take 32-bit values.
        c.code.Op(0xAD).Int32(1).Int32(0).Int32(0).Int32(0).Float(0).Float(0).Float(0);  // [1]: no target
        c.code.Op(0x9E).Int32(8).Word(0).Int32(0).Word(0).Int32(0).Word(0);               // Interpolate: none
        c.code.Return();
        for (const char* l : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"})
            c.code.Label(l).Return();
        c.code.Label("p").Points(0, {{1, 1, 1}});
        cases.push_back(c);
    }
    for (auto& c : cases) {
        auto r = Scan(c.code.Build());
        ASSERT_TRUE(r->ok) << c.name << ::testing::PrintToString(r->ui.Texts());
        std::vector<std::int32_t> expected{kFsdsBase};
        // The builder's offsets are relative to the block, and kFsdsBase turns them into file
        // offsets.
        for (const auto& l : c.labels) expected.push_back(kFsdsBase + static_cast<std::int32_t>(c.code.OffsetOf(l)));
        expected.push_back(kFsdsBase + static_cast<std::int32_t>(c.code.Size()));
        if (c.beyond) expected.push_back(kFsdsBase + c.beyond);
        EXPECT_EQ(r->Targets(), expected) << c.name;
        EXPECT_EQ(r->s.callsBeforePrune, c.callsBeforePrune) << c.name;
        EXPECT_TRUE(r->ui.messages.empty()) << c.name;
    }
}

// The block starts at 100 and the table begins as {0, 100}. 300, 200, 250, 400 and 120 are
// inserted in order. The second 300 and the 100 are already present, and 50 lies before the block,
// yet every call returns true. Slot 0 is outside TargetCount, so six entries remain.
TEST(ScanLabels, AddLabelTargetKeepsTheTableAscending) {
    ModelSession s;
    s.bglOffset = 100;
    s.targetOffsets = {0, 100};
    ScriptedUi ui;
    for (std::int32_t x : {300, 200, 250, 300, 100, 50, 400, 120})
        EXPECT_TRUE(AddLabelTarget(s, x, ui));
    EXPECT_EQ(s.TargetCount(), 6);
    std::vector<std::int32_t> t(s.targetOffsets.begin() + 1, s.targetOffsets.end());
    EXPECT_EQ(t, (std::vector<std::int32_t>{100, 120, 200, 250, 300, 400}));
}

// For layouts 3, 6 and 7 the scan keeps mdlFormat equal to the layout it was given.
TEST(ScanLayouts, Layout3BecomesShortOrLongFsds) {
    for (int layout : {3, 6, 7}) {
        auto r = Scan(CodeBuilder().Perspective().Return().Build(), layout);
        ASSERT_TRUE(r->ok);
        EXPECT_EQ(r->s.mdlFormat, layout);
    }
}

// In layout 8 the words after a Nop are never decoded. The first Nop resumes at "x" and the second
// runs to the end of the block, so the 0xFFFF words raise no error. "tail" is still entered as a
// target.
TEST(ScanLayouts, Layout8NopSkipsToTheNextLabelOrTheEnd) {
    CodeBuilder b;
    b.Call("x").Nop().Word(0xFFFF).Word(0xEEEE).Label("x").Return();
    b.Label("tail").Nop().Word(0xFFFF).Word(0x1234);  // after the last label: runs to the end
    auto r = Scan(b.Build(), 8);
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    constexpr std::int32_t base = 2612;
    EXPECT_EQ(r->s.CommandCount(), 5);  // Call, Nop, Return, Nop
    EXPECT_EQ(r->s.commandOffsets[3], base + static_cast<std::int32_t>(b.OffsetOf("x")));
    EXPECT_EQ(r->Targets(), (std::vector<std::int32_t>{base, base + 4, base + static_cast<std::int32_t>(b.OffsetOf("x")),
                                                       base + static_cast<std::int32_t>(b.OffsetOf("tail")),
                                                       base + static_cast<std::int32_t>(b.Size())}));
}

// The Nop and four 0xFFFF words after the Jump are passed over as a ten-byte table, so only four
// commands are recorded.
TEST(ScanLayouts, Layout11NopAfterAJumpIsATenByteTable) {
    CodeBuilder b;
    b.Jump("over").Nop().Word(0xFFFF).Word(0xFFFF).Word(0xFFFF).Word(0xFFFF).Label("over").Return();
    auto r = Scan(b.Build(), 11);
    ASSERT_TRUE(r->ok) << ::testing::PrintToString(r->ui.Texts());
    EXPECT_EQ(r->s.CommandCount(), 4);
}

// Limits: each ends the open with an error, never an overrun.
std::vector<std::uint8_t> ManyCalls(int n) {
    CodeBuilder b;
    b.Perspective();
    // Every call goes to a distinct routine, so each one adds a separate target.
    for (int i = 0; i < n; ++i) b.Call(Name("r", i));
    for (int i = 0; i < n; ++i) b.Label(Name("r", i)).Return();
    return b.Build();
}

// 4,093 routines plus the start and the end fill exactly kMaxTargets. Even then two warnings are
// shown and the scan succeeds. One more routine gives a third warning, a failed scan and mdlFormat
// reset to 0.
TEST(ScanLimits, LabelTargetTable) {
    // Start, 4,093 routines and the end fill 4,095 entries: two warnings.
    auto full = Scan(ManyCalls(4093));
    ASSERT_TRUE(full->ok);
    EXPECT_EQ(full->s.TargetCount(), kMaxTargets);
    EXPECT_EQ(full->ui.Texts(), (std::vector<std::string>{"Too Many Calls/Jumps", "Too Many Calls/Jumps"}));

    auto over = Scan(ManyCalls(4094));
    EXPECT_FALSE(over->ok);
    EXPECT_EQ(over->ui.Texts(), std::vector<std::string>(3, "Too Many Calls/Jumps"));
    EXPECT_EQ(over->s.mdlFormat, 0);
}

// Builds a Perspective, then n blocks produced by one(b, i), then padNops Nops.
std::vector<std::uint8_t> Repeat(int n, void (*one)(CodeBuilder&, int), int padNops = 0) {
    CodeBuilder b;
    b.Perspective();
    for (int i = 0; i < n; ++i) one(b, i);
    for (int i = 0; i < padNops; ++i) b.Nop();
    return b.Build();
}

TEST(ScanLimits, TablesAndLoopsEndTheOpen) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> code;
        bool ok;
        std::string messageStart;
    };
    // Builds a vertex list whose count is an Int16 followed by an Int32, then n vertices of eight
    // floats each, with x as the first float.
    auto vertexList = [](std::int16_t n, float x) {
        CodeBuilder b;
        b.Perspective().Op(0xB5).Int16(n).Int32(0);
        for (int k = 0; k < n; ++k) b.Float(x).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0);
        return b.Return().Build();
    };
    std::vector<Case> cases;
    // 65,534 Nops plus the Perspective give 65,535 instructions, the most allowed. One more Nop
    // fails.
    cases.push_back({"65,535 instructions", Repeat(65534, [](CodeBuilder& b, int) { b.Nop(); }), true, ""});
    cases.push_back({"65,536 instructions", Repeat(65535, [](CodeBuilder& b, int) { b.Nop(); }), false,
                     "Too Many Commands (more than 65,535), or the code loops at $H"});
    // The Jump targets its own label, so the walk never advances. It hits the same instruction
    // limit that a long block does.
    cases.push_back({"a jump back over data",
                     CodeBuilder().Perspective().Label("top").Jump("top").Word(0xFFFF).Return().Build(), false,
                     "Too Many Commands (more than 65,535), or the code loops at $H"});
    cases.push_back({"1,025 parts", Repeat(1025, [](CodeBuilder& b, int) { b.Points(0, {{1, 2, 3}}); }, 260), true, ""});
    cases.push_back({"1,026 parts", Repeat(1026, [](CodeBuilder& b, int) { b.Points(0, {{1, 2, 3}}); }, 260), false,
                     "Too Many Parts (more than 1,025 drawing lists)"});
    cases.push_back({"21,001 vertices", vertexList(21001, 1.0f), true, ""});
    cases.push_back({"21,002 vertices", vertexList(21002, 1.0f), false,
                     "Too Many Vertices (more than 21,001) in the VertexList at $H10AE"});
    // A NaN coordinate and one too large for 32 bits are both accepted without a message.
    cases.push_back({"a vertex that is not a number", vertexList(1, std::numeric_limits<float>::quiet_NaN()), true, ""});
    cases.push_back({"a vertex beyond 32 bits", vertexList(1, 3e9f), true, ""});
    cases.push_back({"256 texture names",
                     Repeat(256, [](CodeBuilder& b, int i) { b.Bitmap(Name("t", i), ".bmp"); }), true, ""});
    cases.push_back({"257 texture names",
                     Repeat(257, [](CodeBuilder& b, int i) { b.Bitmap(Name("t", i), ".bmp"); }), false,
                     "Too Many Texture Files (more than 256 in one list)"});
    // Names given by LoadBitMap count against the same 256-name limit as those given by Bitmap.
    cases.push_back({"257 bitmap names",
                     Repeat(257, [](CodeBuilder& b, int i) {
                         b.LoadBitMap(0, 0, 0, 0, 0, 0, Name("T", i) + ".bmp");
                     }),
                     false, "Too Many Texture Files (more than 256 in one list)"});
    cases.push_back({"the lowest possible point", Repeat(1, [](CodeBuilder& b, int) { b.Points(0, {{0, -32768, 0}}); }, 260), true, ""});
    // A crash tree whose length field is 0 is rejected as an invalid instruction length.
    cases.push_back({"a crash tree of length 0", CodeBuilder().Perspective().Op(0xB0).Int16(0).Return().Build(), false,
                     "Invalid instruction length at $H10AE"});
    for (auto& c : cases) {
        auto r = Scan(c.code);
        ASSERT_TRUE(r->identified) << c.name;
        EXPECT_EQ(r->ok, c.ok) << c.name << ::testing::PrintToString(r->ui.Texts());
        if (c.ok) {
            EXPECT_TRUE(r->ui.messages.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(r->ui.messages.size(), 1u) << c.name;
        // rfind(prefix, 0) == 0 is a starts-with test, because the loop message ends with an
        // offset that varies by case.
        EXPECT_EQ(r->ui.messages[0].text.rfind(c.messageStart, 0), 0u) << c.name << ": " << r->ui.messages[0].text;
        EXPECT_EQ(r->ui.messages[0].kind, MessageKind::Error) << c.name;
        EXPECT_EQ(r->s.mdlFormat, 0) << c.name;
        EXPECT_EQ(static_cast<std::int32_t>(r->s.parts.size()), 0) << c.name;
    }
}

// The session is filled in by hand with layout 7, offset 0 and the given length. Each case fails
// with earlyEnd false.
TEST(ScanLimits, CodeRunningPastTheEndOfTheFile) {
    // A session handed in directly, without identification's checks.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::int32_t length;
        std::string message;
    } cases[] = {
        {"points cut short", CodeBuilder().Perspective().Op(0x1A).Word(0).Word(100).Int16(1).Build(), 10,
         "Code runs outside the .mdl File at $H0002"},
        {"a lone byte", {0x76, 0x00, 0x22}, 3, "Code runs outside the .mdl File at $H0002"},
        {"a jump before the file over data", CodeBuilder().Perspective().Op(0x0D).Int16(-0x10).Word(0xFFFF).Return().Build(), 10,
         "Code runs outside the .mdl File at $HFFFFFFF2"},
        {"a block longer than the file", {0x76, 0x00}, 4, "Code block lies outside the .mdl File"},
    };
    for (auto& c : cases) {
        ModelSession s;
        s.mdlFormat = 7;
        s.bglOffset = 0;
        s.bglLength = c.length;
        ScriptedUi ui;
        auto failure = ScanModelCode(s, c.file, ui);
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->message, c.message) << c.name;
        EXPECT_FALSE(failure->earlyEnd) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
