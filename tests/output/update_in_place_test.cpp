/*
 * Tests writing newly assembled code back into an opened model file in place. Each test writes a
 * model and a `plane.bgl` into the test directory, loads the model's location into `session`, then
 * calls `UpdateModelInPlace` through a scripted UI whose one answer settles the backup question.
 * The file is then read back and compared byte by byte. The cases cover zero fill up to each
 * layout's fill limit, growth of a short file, refusals, backups, cancelling, failures part way
 * and a model changed or removed since it was opened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "code_builder.hpp"
#include "common/platform.hpp"
#include "input/identify.hpp"
#include "model_builder.hpp"
#include "output/backup_path.hpp"
#include "output/model_location.hpp"
#include "output/output_texts.hpp"
#include "output/riff_chunks.hpp"
#include "output/update_in_place.hpp"
#include "output_fixtures.hpp"
#include "output_test_dir.hpp"
#include "sample_aircraft.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

using test::Presented;

using test::OutputDirTest;

// Reads a little-endian 32-bit value at `at`, so bytes E8 03 00 00 give 1000. There is no bounds
// check: `at + 3` must lie inside `f`. The top byte is cast to `uint32_t` so its shift is done
// unsigned.
std::uint32_t U32At(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
}

// `ui` and `session` live for the whole test, so a second `Update` in the same test works on the
// session the last `Prepare` filled.
class UpdateInPlace : public OutputDirTest {
protected:
    ScriptedUi ui;
    ModelSession session;

    // Writes the model and a .bgl of the code, and fills the session as an
    // open would.
    void Prepare(const std::vector<std::uint8_t>& model, const std::vector<std::uint8_t>& bglFile,
                 const std::string& name = "plane.mdl") {
        // `Write` returns the full path the session is loaded from. The code file is always named
        // `plane.bgl`, whatever the model is called.
        std::string path = Write(name, model);
        Write("plane.bgl", bglFile);
        // An `ASSERT` in a void helper returns only from `Prepare`; the calling test goes on.
        ASSERT_EQ(LoadModelLocation(session, path), ModelLocationError::None);
    }
    OutputOutcome Update(MessageAnswer backup = MessageAnswer::No) {
        // The single answer is used only if the update asks about a backup. `Presented` is what
        // shows the outcome, since `UpdateModelInPlace` itself shows nothing at its end.
        ui.answers = {backup};
        return Presented(ui, UpdateModelInPlace(session, PathOf("plane.bgl"), ui));
    }
};

// The fill bytes beyond the code (code end through the fill limit) are the
// only ones an update with the model's own code may change.
TEST_F(UpdateInPlace, OwnCodeGivesTheSameFile) {
    auto code = testkit::BuildSampleAircraftCode();
    for (int layout : {2, 3, 6, 7, 9, 11}) {
        SCOPED_TRACE(layout);
        auto model = testkit::BuildModel(layout, code);
        Prepare(model, testkit::BuildBglFile(code));
        EXPECT_EQ(Update().status, OutputStatus::Done);
        EXPECT_EQ(Read(session.modelPath), model);
    }
}

TEST_F(UpdateInPlace, ZeroFillReachesTheFillLimitAndNoFurther) {
    struct Case {
        int layout;
        std::size_t fillLimit;
    };
    // Layouts sharing a fill limit are 2 and 9, 3 and 6.
    for (Case c : {Case{2, 70143}, Case{9, 70143}, Case{3, 135327}, Case{6, 135327}, Case{7, 1052831}}) {
        SCOPED_TRACE(c.layout);
        auto oldCode = testkit::CodeOfLength(3000);
        auto model = testkit::BuildModel(c.layout, oldCode);
        // Old code bytes inside the room, and a tail beyond it that must stay.
        model.resize(c.fillLimit + 1 + 100, 0x5A);
        Prepare(model, testkit::BuildBglFile(testkit::CodeOfLength(1000)));
        ASSERT_EQ(Update().status, OutputStatus::Done);
        auto out = Read(session.modelPath);
        ASSERT_EQ(out.size(), model.size());
        std::size_t codeAt = static_cast<std::size_t>(testkit::CodeOffsetFor(c.layout));
        // The code's length field sits 8 bytes before the code.
        EXPECT_EQ(U32At(out, codeAt - 8), 1000u);
        // Everything before the length field is unchanged.
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + codeAt - 8, model.begin()));
        auto newCode = testkit::CodeOfLength(1000);
        EXPECT_TRUE(std::equal(newCode.begin(), newCode.end(), out.begin() + codeAt));
        // From the new code's end through the fill limit inclusive, every byte must be zero, old
        // code included.
        for (std::size_t i = codeAt + 1000; i <= c.fillLimit; ++i) ASSERT_EQ(out[i], 0) << i;
        EXPECT_TRUE(std::equal(out.begin() + c.fillLimit + 1, out.end(), model.begin() + c.fillLimit + 1));
        // Identifying the written file again must find the new length and pass its end test, so
        // the result would open again.
        auto m = MatchLayout(out);
        EXPECT_EQ(m.bglLength, 1000);
        EXPECT_TRUE(m.endTestPassed);
    }
}

TEST_F(UpdateInPlace, ShortFileGrowsToTheEndOfTheRoom) {
    testkit::ModelOptions o;
    o.fullRoom = false;
    Prepare(testkit::BuildModel(2, testkit::CodeOfLength(40), o), testkit::BuildBglFile(testkit::CodeOfLength(1000)));
    ASSERT_EQ(Update().status, OutputStatus::Done);
    // The file was shorter than its room. Layout 2's fill limit of 70143 plus one gives 70144
    // bytes.
    EXPECT_EQ(Read(session.modelPath).size(), 70144u);
}

TEST_F(UpdateInPlace, LargestCodeLeavesFiveZeroBytes) {
    auto model = testkit::BuildModel(3, testkit::CodeOfLength(100));
    // 0xEE falls inside the five bytes that must end up zero.
    model[135323] = 0xEE;
    auto code = testkit::CodeOfLength(131054);
    // At code offset 4268 for layout 3, the last byte lands at 4268 + 131055 − 1 = 135322, leaving
    // 135323 through 135327.
    code.push_back(0x22);  // 131,055 bytes, the layout's maximum
    Prepare(model, testkit::BuildBglFile(code));
    ASSERT_EQ(Update().status, OutputStatus::Done);
    auto out = Read(session.modelPath);
    EXPECT_EQ(out[135322], 0x22);
    for (std::size_t i = 135323; i <= 135327; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST_F(UpdateInPlace, RefusalsLeaveTheModelAlone) {
    struct Case {
        int layout;
        std::size_t codeLength;
        std::string_view message;
    };
    // Layouts 1, 4, 5, 8 and 10 are refused at any size. The others are refused at a size per
    // layout pair: 2 and 9, 3 and 6, 7 and 11.
    const Case cases[] = {
        {1, 100, kLayoutNeverUpdated},  {4, 100, kLayoutNeverUpdated},   {5, 100, kLayoutNeverUpdated},
        {8, 100, kLayoutNeverUpdated},  {10, 100, kLayoutNeverUpdated},  {2, 65526, kTooBigToUpdate},
        {9, 65526, kTooBigToUpdate},    {3, 131056, kTooBigToUpdate},    {6, 131056, kTooBigToUpdate},
        {7, 1048560, kTooBigToUpdate},  {11, 1048560, kTooBigToUpdate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A fresh UI for each case so `messages` counts only this case.
        ui = ScriptedUi();
        auto model = testkit::BuildModel(c.layout, testkit::CodeOfLength(60));
        Prepare(model, testkit::BuildBglFile(testkit::CodeOfLength(c.codeLength)));
        // Yes is on offer, but a refused update must never ask, and no backup file may appear.
        OutputOutcome r = Update(MessageAnswer::Yes);
        EXPECT_EQ(r.status, OutputStatus::Refused);
        ASSERT_EQ(ui.messages.size(), 1u);  // no backup question
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(Read(session.modelPath), model);
        EXPECT_FALSE(FileExists(BackupPathOf(session.modelPath)));
    }
}

// Code the layout's identification would not find again.
TEST_F(UpdateInPlace, CodeThatWouldNotOpenAgainIsRefused) {
    auto noMarker = testkit::CodeOfLength(40);
    // Changing the first byte gives code without the marker that layouts 2 and 7 need.
    noMarker[0] = 0x02;
    struct Case {
        int layout;
        std::vector<std::uint8_t> code;
        std::string_view message;
    };
    const Case cases[] = {
        {2, noMarker, kCodeWithoutMarker}, {7, noMarker, kCodeWithoutMarker}, {3, {}, kGraphicsFileEmpty},
        {11, {0x22}, kGraphicsFileEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ui = ScriptedUi();
        auto model = testkit::BuildModel(c.layout, testkit::CodeOfLength(60));
        Prepare(model, testkit::BuildBglFile(c.code));
        EXPECT_EQ(Update().status, OutputStatus::Refused);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string(c.message)});
        EXPECT_EQ(Read(session.modelPath), model);
    }
    // Layout 11 needs no marker.
    Prepare(testkit::BuildModel(11, testkit::CodeOfLength(60)), testkit::BuildBglFile(noMarker));
    // `Prepare` overwrites both files and reloads the session. `Update` resets the answers, so the
    // messages left in the old UI do not matter.
    EXPECT_EQ(Update().status, OutputStatus::Done);
}

TEST_F(UpdateInPlace, BackupHoldsTheModelAsItWasBeforeEachUpdate) {
    auto original = testkit::BuildModel(2, testkit::CodeOfLength(100));
    // The model's name has two dots, so the backup shows that only the last extension is replaced.
    Prepare(original, testkit::BuildBglFile(testkit::CodeOfLength(200)), "plane.old.mdl");
    ASSERT_EQ(Update(MessageAnswer::Yes).status, OutputStatus::Done);
    EXPECT_EQ(ui.messages[0].text, "Save Backup as plane.old.bak?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
    std::string backup = PathOf("plane.old.bak");
    EXPECT_EQ(Read(backup), original);
    auto first = Read(session.modelPath);
    // 4604 is layout 2's length field, which is 8 bytes before its code.
    EXPECT_EQ(U32At(first, 4604), 200u);

    Write("plane.bgl", testkit::BuildBglFile(testkit::CodeOfLength(300)));
    ASSERT_EQ(Update(MessageAnswer::Yes).status, OutputStatus::Done);
    // The second backup overwrites the first one and holds the result of the first update.
    EXPECT_EQ(Read(backup), first);
    EXPECT_EQ(U32At(Read(session.modelPath), 4604), 300u);
}

TEST_F(UpdateInPlace, ModelNamedLikeItsBackupIsNotUpdatedWithABackup) {
    auto original = testkit::BuildModel(2, testkit::CodeOfLength(100));
    // The backup path of `plane.bak` is the model itself. That is refused only when a backup is
    // asked for; answering No lets the update go on.
    Prepare(original, testkit::BuildBglFile(testkit::CodeOfLength(200)), "plane.bak");
    OutputOutcome r = Update(MessageAnswer::Yes);
    EXPECT_EQ(r.status, OutputStatus::Refused);
    EXPECT_EQ(ui.messages.back().text, kBackupWouldBeTheModel);
    EXPECT_EQ(Read(session.modelPath), original);
    EXPECT_EQ(Update(MessageAnswer::No).status, OutputStatus::Done);
}

TEST_F(UpdateInPlace, NoAndCancel) {
    auto original = testkit::BuildModel(3, testkit::CodeOfLength(100));
    Prepare(original, testkit::BuildBglFile(testkit::CodeOfLength(200)));
    std::string backup = BackupPathOf(session.modelPath);
    // A stale backup that must survive: Cancel writes nothing, and No writes the model but not the
    // backup.
    Write("plane.bak", {1, 2, 3});
    EXPECT_EQ(Update(MessageAnswer::Cancel).status, OutputStatus::Cancelled);
    EXPECT_EQ(Read(session.modelPath), original);
    EXPECT_EQ(Update(MessageAnswer::No).status, OutputStatus::Done);
    // 4260 is layout 3's length field.
    EXPECT_EQ(U32At(Read(session.modelPath), 4260), 200u);
    EXPECT_EQ(Read(backup), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(UpdateInPlace, FailuresPartWayLeaveTheModelUntouched) {
    auto code = testkit::CodeOfLength(100);
    auto original = testkit::BuildModel(2, code);
    struct Case {
        std::string name;
        // An empty `bgl` is written as an empty file by `Prepare` and then removed.
        std::vector<std::uint8_t> bgl;  // empty: no .bgl file
        std::string readOnly;           // a file no one may write
        MessageAnswer backup;
        std::string_view message;
    };
    // The second argument of `BuildBglFile` makes the length the file states disagree with the
    // bytes it holds.
    const Case cases[] = {
        {"bgl shorter than its prefix", testkit::BuildBglFile(code, 500), "", MessageAnswer::Yes, kInvalidGraphicsFile},
        {"negative length", testkit::BuildBglFile(code, -4), "", MessageAnswer::Yes, kInvalidGraphicsFile},
        {"bgl of two bytes", {0x10, 0x00}, "", MessageAnswer::Yes, kInvalidGraphicsFile},
        {"no bgl", {}, "", MessageAnswer::Yes, kCouldNotOpenGraphics},
        {"model cannot be written", testkit::BuildBglFile(testkit::CodeOfLength(50)), "plane.mdl",
         MessageAnswer::No, kErrorWritingModel},
        {"backup cannot be written", testkit::BuildBglFile(testkit::CodeOfLength(50)), "plane.bak",
         MessageAnswer::Yes, kErrorRenamingAsBackup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = ScriptedUi();
        // The directory is rebuilt for each case so a read-only file from an earlier case cannot
        // carry over.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Prepare(original, c.bgl);
        if (c.bgl.empty()) std::filesystem::remove(PathOf("plane.bgl"));
        if (!c.readOnly.empty()) {
            // `plane.mdl` already exists from `Prepare`. `plane.bak` is created with three bytes
            // so it can be made read-only.
            if (!FileExists(PathOf(c.readOnly))) Write(c.readOnly, {1, 2, 3});
            // Owner read only takes away write permission for everyone.
            std::filesystem::permissions(PathOf(c.readOnly), std::filesystem::perms::owner_read);
        }
        EXPECT_EQ(Update(c.backup).status, OutputStatus::Failed);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, c.message);
        EXPECT_EQ(ui.messages.back().kind, MessageKind::Error);
        EXPECT_EQ(Read(session.modelPath), original);
    }
}

TEST_F(UpdateInPlace, MissingModelAndChangedModel) {
    Prepare(testkit::BuildModel(2, testkit::CodeOfLength(100)), testkit::BuildBglFile(testkit::CodeOfLength(50)));
    // Replaced by a model of another shape since it was opened.
    auto riff = testkit::BuildModel(11, testkit::CodeOfLength(100));
    // The file is replaced after the session was loaded, so the update sees a layout other than
    // the one it opened.
    Write("plane.mdl", riff);
    EXPECT_EQ(Update().status, OutputStatus::Failed);
    EXPECT_EQ(ui.Texts().back(), kModelChangedSinceOpen);
    EXPECT_EQ(Read(session.modelPath), riff);

    std::filesystem::remove(session.modelPath);
    // With the file gone the update fails to open it and does not create it again.
    EXPECT_EQ(Update().status, OutputStatus::Failed);
    EXPECT_EQ(ui.Texts().back(), kErrorOpeningModel);
    EXPECT_FALSE(FileExists(session.modelPath));

    // The update shows nothing of its own ending: the outcome carries it.
    ui = ScriptedUi();
    // Called without `Presented`, the call adds nothing to `ui`. The message, the path and a
    // non-empty reason travel in the outcome.
    OutputOutcome o = UpdateModelInPlace(session, PathOf("plane.bgl"), ui);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(o.status, OutputStatus::Failed);
    EXPECT_EQ(o.message, kErrorOpeningModel);
    EXPECT_EQ(o.path, session.modelPath);
    EXPECT_FALSE(o.reason.empty());
}

TEST(BackupPath, ReplacesTheExtension) {
    const std::string s(1, PathSeparator());
    EXPECT_EQ(BackupPathOf("cessna.mdl"), "cessna.bak");
    EXPECT_EQ(BackupPathOf("plane.old.mdl"), "plane.old.bak");
    // A dot in a folder name is not an extension, so `.bak` is appended to a name that has none.
    EXPECT_EQ(BackupPathOf("a.b" + s + "plane"), "a.b" + s + "plane.bak");
    // An upper-case `.MDL` still becomes a lower-case `.bak`.
    EXPECT_EQ(BackupPathOf(s + "x" + s + "cub.MDL"), s + "x" + s + "cub.bak");
}

}  // namespace
}  // namespace quorvel
