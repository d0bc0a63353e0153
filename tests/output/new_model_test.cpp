/*
 * Tests writing a new model, which joins a prototype file for the chosen layout with the code from
 * a .bgl file. The first two tests need no files: one checks each built prototype, the other
 * checks how the code length picks the preset and offered layouts. The NewModel fixture fills a
 * fresh folder with prototypes that carry patterned trailers. It drives WriteNewModelTo through a
 * ScriptedUi whose scripted answers act as the user, and Presented turns each stopped outcome into
 * one message. The tests cover the byte regions of every output, FSDS bytes taken from a source
 * model, refusals and failures that leave the disk untouched, the existing-file question with its
 * backup, and the command's save dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.hpp"
#include "input/identify.hpp"
#include "model_builder.hpp"
#include "output/model_location.hpp"
#include "output/new_model.hpp"
#include "output/output_texts.hpp"
#include "output/prototype_files.hpp"
#include "output_fixtures.hpp"
#include "output_test_dir.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

using test::Presented;

// A prototype must end exactly where its trailer ends, be recognised as its own layout with the
// code block where its shape says, and have its code run right up to the trailer.
TEST(PrototypeFiles, EachIsAValidModelOfItsLayout) {
    for (const PrototypeShape& s : AllPrototypeShapes()) {
        SCOPED_TRACE(s.fileName);
        auto bytes = BuildPrototypeFile(s);
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(s.trailerOffset + s.trailerLength));
        LayoutMatch m = MatchLayout(bytes);
        EXPECT_EQ(SettledLayout(bytes, m), s.layout);
        EXPECT_EQ(m.bglOffset, s.codeOffset);
        EXPECT_EQ(m.bglLength, s.ownCodeLength);
        EXPECT_EQ(s.codeOffset + s.ownCodeLength, s.trailerOffset);
        EXPECT_TRUE(m.endTestPassed);
    }
}

// These cases trace the thresholds: 65524 still gets preset 2 and 65525 moves to 3; 131055 stays
// at 3 and 131056 leaves only layout 7.
TEST(NewModelChoice, PresetAndOfferedLayoutsFollowTheCodeLength) {
    struct Case {
        std::int64_t length;
        MdlFormat preset;
        std::vector<MdlFormat> offered;
    };
    for (const Case& c : {Case{100, 2, {2, 3, 6}}, Case{65524, 2, {2, 3, 6}}, Case{65525, 3, {3, 6, 7}},
                          Case{131055, 3, {3, 6, 7}}, Case{131056, 7, {7}}}) {
        EXPECT_EQ(PresetNewLayout(c.length), c.preset) << c.length;
        EXPECT_EQ(OfferedNewLayouts(c.length), c.offered) << c.length;
    }
    // Of layouts 0 to 11, only 2, 3, 6, 7 and 9 may be chosen for a new model.
    for (MdlFormat f = 0; f <= 11; ++f)
        EXPECT_EQ(NewModelOffered(f), f == 2 || f == 3 || f == 6 || f == 7 || f == 9) << int(f);
}

class NewModel : public test::OutputDirTest {
protected:
    ScriptedUi ui;
    ModelSession source;  // the opened model; none by default
    // The prototype folder path ends in a separator, because the request joins file names straight
    // onto it.
    std::string prototypes;

    void SetUp() override {
        OutputDirTest::SetUp();
        std::filesystem::create_directories(dir / "program");
        prototypes = PathOf("program") + PathSeparator();
        // Prototypes with a patterned trailer, so that its copy shows.
        for (const PrototypeShape& s : AllPrototypeShapes()) {
            auto p = BuildPrototypeFile(s);
            // Starting at 2 leaves the trailer's first two bytes as built. The rest get a cycling
            // letter (i = 27 gives 'b'), so a copied trailer can be told apart from zero fill.
            for (int i = 2; i < s.trailerLength; ++i)
                p[static_cast<std::size_t>(s.trailerOffset + i)] = static_cast<std::uint8_t>('a' + i % 26);
            Write("program/" + std::string(s.fileName), p);
        }
    }
    NewModelRequest Request(MdlFormat target) {
        NewModelRequest r;
        r.newMdlFormat = target;
        r.bglPath = PathOf("new.bgl");
        r.prototypeFolder = prototypes;
        return r;
    }
    // The output goes into the test folder, and source is the opened model, which is none unless a
    // test loads one.
    OutputOutcome Run(MdlFormat target, const std::string& out = "out.mdl") {
        return Presented(ui, WriteNewModelTo(source, Request(target), PathOf(out), ui));
    }
};

TEST_F(NewModel, EachLayoutOpensWithTheNewCode) {
    struct Case {
        MdlFormat layout;
        std::size_t size;
    };
    auto code = testkit::CodeOfLength(1000);
    Write("new.bgl", testkit::BuildBglFile(code));
    // The output sizes follow the layout and not the code: 71680 for layout 2, 136192 for layouts
    // 3 and 6, and 1053696 for layout 7.
    for (Case c : {Case{2, 71680}, Case{3, 136192}, Case{6, 136192}, Case{7, 1053696}}) {
        SCOPED_TRACE(int(c.layout));
        std::string name = "out" + std::to_string(c.layout) + ".mdl";
        OutputOutcome r = Run(c.layout, name);
        ASSERT_EQ(r.status, OutputStatus::Done);
        EXPECT_EQ(r.statusText, kNewModelSaved);
        auto out = Read(PathOf(name));
        ASSERT_EQ(out.size(), c.size);
        LayoutMatch m = MatchLayout(out);
        EXPECT_EQ(SettledLayout(out, m), c.layout);
        EXPECT_TRUE(m.endTestPassed);
        ASSERT_EQ(m.bglLength, 1000);
        EXPECT_TRUE(std::equal(code.begin(), code.end(), out.begin() + m.bglOffset));

        const PrototypeShape& s = *PrototypeShapeFor(c.layout);
        auto proto = Read(prototypes + std::string(s.fileName));
        auto lengthAt = static_cast<std::size_t>(s.lengthFieldOffset);
        // Bytes before the length field, and from after it up to the code, come from the
        // prototype. The 4-byte field itself is skipped because it now holds the new length.
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + lengthAt, proto.begin()));
        EXPECT_TRUE(std::equal(out.begin() + lengthAt + 4, out.begin() + s.codeOffset, proto.begin() + lengthAt + 4));
        // From the end of the code through fillLimit (inclusive) the output is zero. Everything
        // after fillLimit is the prototype's patterned trailer.
        for (std::size_t i = static_cast<std::size_t>(m.bglOffset) + 1000; i <= static_cast<std::size_t>(s.fillLimit); ++i)
            ASSERT_EQ(out[i], 0) << i;
        EXPECT_TRUE(std::equal(out.begin() + s.fillLimit + 1, out.end(), proto.begin() + s.trailerOffset));
    }
}

// Bytes 1024 to 1535 are the FSDS region. A source of layout 6 or 7 passes its own bytes there
// (set to i * 3 truncated), while a layout 2 source leaves the prototype's bytes. Bytes 1023 and
// 1536 check that nothing outside the region is taken.
TEST_F(NewModel, FsdsSourcePassesOnItsFsdsBytes) {
    Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(100)));
    for (int sourceLayout : {6, 7, 2}) {
        SCOPED_TRACE(sourceLayout);
        auto model = testkit::BuildModel(sourceLayout, testkit::CodeOfLength(50));
        for (std::size_t i = 1024; i < 1536; ++i) model[i] = static_cast<std::uint8_t>(i * 3);
        ASSERT_EQ(LoadModelLocation(source, Write("src.mdl", model)), ModelLocationError::None);
        ASSERT_EQ(Run(2).status, OutputStatus::Done);
        auto out = Read(PathOf("out.mdl"));
        auto proto = Read(prototypes + "mdl610a.mod");
        const auto& from = sourceLayout == 2 ? proto : model;
        EXPECT_TRUE(std::equal(out.begin() + 1024, out.begin() + 1536, from.begin() + 1024));
        EXPECT_EQ(out[1023], proto[1023]);
        EXPECT_EQ(out[1536], proto[1536]);
        // The output is removed so that the next pass does not meet the existing-file question,
        // which has no scripted answer.
        std::filesystem::remove(PathOf("out.mdl"));
    }
}

// Each case runs twice, first with no output file and then with a 3-byte one present. Both runs
// give exactly one message, create no output and leave an existing output untouched without asking
// about it.
TEST_F(NewModel, NothingIsWrittenWhenTheModelCannotBeBuilt) {
    struct Case {
        const char* name;
        MdlFormat layout;
        std::vector<std::uint8_t> bgl;  // empty: no .bgl
        bool removePrototype;
        std::string_view message;
        OutputStatus status;
    };
    // The too-long lengths are 65526 for layout 2, 131056 for 6 and 1048560 for 7. Problems with
    // the code give Refused, while files that cannot be opened or read give Failed.
    const Case cases[] = {
        {"code too long for layout 2", 2, testkit::BuildBglFile(testkit::CodeOfLength(65526)), false,
         kTooBigForNewLayout, OutputStatus::Refused},
        {"code too long for layout 6", 6, testkit::BuildBglFile(testkit::CodeOfLength(131056)), false,
         kTooBigForNewLayout, OutputStatus::Refused},
        {"code too long for layout 7", 7, testkit::BuildBglFile(testkit::CodeOfLength(1048560)), false,
         kTooBigForNewLayout, OutputStatus::Refused},
        {"code without Perspective", 3, testkit::BuildBglFile({0x02, 0x00, 0x22, 0x00}), false, kCodeWithoutMarker,
         OutputStatus::Refused},
        {"no code", 6, testkit::BuildBglFile({}), false, kGraphicsFileEmpty, OutputStatus::Refused},
        {"no prototype", 3, testkit::BuildBglFile(testkit::CodeOfLength(100)), true, kCouldNotOpenPrototype,
         OutputStatus::Failed},
        {"no bgl", 3, {}, false, kCouldNotOpenGraphics, OutputStatus::Failed},
        {"short bgl", 3, testkit::BuildBglFile(testkit::CodeOfLength(100), 4000), false, kInvalidGraphicsFile,
         OutputStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ui for each run, so the message count covers this run only.
        ui = ScriptedUi();
        std::filesystem::remove(PathOf("new.bgl"));
        if (!c.bgl.empty()) Write("new.bgl", c.bgl);
        std::string proto = prototypes + std::string(PrototypeShapeFor(c.layout)->fileName);
        // The prototype's bytes are kept so that it can be written back after a case that removes
        // it, ready for the later cases.
        auto kept = Read(proto);
        if (c.removePrototype) std::filesystem::remove(proto);
        EXPECT_EQ(Run(c.layout).status, c.status);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.mdl"));
        // An existing output is left as it was, without a question.
        Write("out.mdl", {9, 9, 9});
        ui = ScriptedUi();
        EXPECT_EQ(Run(c.layout).status, c.status);
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(Read(PathOf("out.mdl")), (std::vector<std::uint8_t>{9, 9, 9}));
        std::filesystem::remove(PathOf("out.mdl"));
        if (c.removePrototype) Write("program/" + std::string(PrototypeShapeFor(c.layout)->fileName), kept);
    }
}

// Cancel keeps the old file. No overwrites it without a backup, and Yes first moves the old file
// to plane.bak. A later Yes while plane.bak exists is refused, leaving both files as they were.
TEST_F(NewModel, ExistingOutput) {
    Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(100)));
    std::vector<std::uint8_t> old(80000, 0x33);
    std::string out = Write("plane.mdl", old);

    ui.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(Run(2, "plane.mdl").status, OutputStatus::Cancelled);
    EXPECT_EQ(ui.messages[0].text, kFileExistsQuestion);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(Read(out), old);

    // No: the file becomes exactly the new model, none of the old tail stays.
    ui.answers = {MessageAnswer::No};
    EXPECT_EQ(Run(2, "plane.mdl").status, OutputStatus::Done);
    // The 80000-byte file shrinks to 71680, so the old file is replaced whole and not overlaid.
    EXPECT_EQ(Read(out).size(), 71680u);
    EXPECT_FALSE(FileExists(PathOf("plane.bak")));

    Write("plane.mdl", old);
    ui.answers = {MessageAnswer::Yes};
    EXPECT_EQ(Run(2, "plane.mdl").status, OutputStatus::Done);
    EXPECT_EQ(Read(PathOf("plane.bak")), old);
    EXPECT_EQ(Read(out).size(), 71680u);

    auto second = Read(out);
    ui = ScriptedUi();
    ui.answers = {MessageAnswer::Yes};
    // Layout 3 would give 136192 bytes, so the unchanged file, still the 71680-byte layout 2
    // model, shows the refusal came before any write.
    EXPECT_EQ(Run(3, "plane.mdl").status, OutputStatus::Refused);
    EXPECT_EQ(ui.Texts().back(), kBackupExists);
    EXPECT_EQ(Read(out), second);
    EXPECT_EQ(Read(PathOf("plane.bak")), old);
}

// The output is read-only for its owner. Even with Yes to the backup question the open fails, and
// no plane.bak remains.
TEST_F(NewModel, AnOutputThatCannotBeWrittenKeepsNoBackup) {
    Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(100)));
    std::vector<std::uint8_t> old(100, 0x44);
    std::string out = Write("plane.mdl", old);
    std::filesystem::permissions(out, std::filesystem::perms::owner_read);
    ui.answers = {MessageAnswer::Yes};
    EXPECT_EQ(Run(2, "plane.mdl").status, OutputStatus::Failed);
    EXPECT_EQ(ui.Texts().back(), kCouldNotOpenNewModel);
    EXPECT_EQ(Read(out), old);
    EXPECT_FALSE(FileExists(PathOf("plane.bak")));
}

// With no scripted save answer, the dialog is cancelled after being shown once. It opens in the
// folder of the loaded model and suggests that model's file name.
TEST_F(NewModel, CommandAsksForTheOutputFile) {
    Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(100)));
    ASSERT_EQ(LoadModelLocation(source, Write("cub.mdl", testkit::BuildModel(2, testkit::CodeOfLength(50)))),
              ModelLocationError::None);
    EXPECT_EQ(NewModelCommand(source, Request(3), ui).status, OutputStatus::Cancelled);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].filter, "Aircraft Model Files(*.mdl)|*.mdl");
    EXPECT_EQ(ui.dialogs[0].initialDir, dir.string());
    EXPECT_EQ(ui.dialogs[0].initialName, "cub.mdl");

    ui.saveAnswers = {PathOf("cub2.mdl")};
    OutputOutcome r = NewModelCommand(source, Request(3), ui);
    EXPECT_EQ(r.status, OutputStatus::Done);
    EXPECT_EQ(r.writtenPath, PathOf("cub2.mdl"));
    // The second call saves to cub2.mdl as layout 3, so the file has that layout's size.
    EXPECT_EQ(Read(PathOf("cub2.mdl")).size(), 136192u);
}

}  // namespace
}  // namespace quorvel
