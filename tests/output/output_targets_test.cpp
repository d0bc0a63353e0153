// What every output command does with the file it writes: a link stays a
// link to the file it replaces, a file no one may write is refused and kept,
// and no command writes over one of its own inputs or into a model that
// would not open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/platform.hpp"
#include "common/platform_files.hpp"
#include "model_builder.hpp"
#include "output/air_texts.hpp"
#include "output/model_location.hpp"
#include "output/new_model.hpp"
#include "output/output_texts.hpp"
#include "output/prototype_files.hpp"
#include "output/update_in_place.hpp"
#include "output_fixtures.hpp"
#include "output_test_dir.hpp"
#include "scripted_ui.hpp"
#include "stray_files.hpp"

namespace quorvel {
namespace {

using test::Presented;

namespace fs = std::filesystem;
using test::OutputDirTest;

class OutputTargets : public OutputDirTest {
protected:
    ScriptedUi ui;

    // The three writers, each on the file named `target` (a model, or an
    // .air file for the texts).
    struct Writer {
        const char* name;
        std::function<std::vector<std::uint8_t>()> original;
        std::function<OutputOutcome(OutputTargets&, const std::string& target)> run;
        std::string_view refusal;  // the message for a target that may not be written
    };
    static std::vector<Writer> Writers() {
        return {
            {"update", [] { return testkit::BuildModel(2, testkit::CodeOfLength(100)); },
             [](OutputTargets& t, const std::string& target) {
                 ModelSession s;
                 EXPECT_EQ(LoadModelLocation(s, target), ModelLocationError::None);
                 t.ui.answers = {MessageAnswer::No};
                 return Presented(t.ui, UpdateModelInPlace(s, t.PathOf("new.bgl"), t.ui));
             },
             kErrorWritingModel},
            {"new model over an existing one", [] { return testkit::BuildModel(2, testkit::CodeOfLength(100)); },
             [](OutputTargets& t, const std::string& target) {
                 NewModelRequest r;
                 r.newMdlFormat = 2;
                 r.bglPath = t.PathOf("new.bgl");
                 r.prototypeFolder = t.dir.string() + PathSeparator();
                 t.ui.answers = {MessageAnswer::No};
                 return Presented(t.ui, WriteNewModelTo(ModelSession{}, r, target, t.ui));
             },
             kCouldNotOpenNewModel},
            {".air texts", [] { return testkit::BuildAirFile({testkit::AirText(1, "Old")}); },
             [](OutputTargets& t, const std::string& target) {
                 return Presented(t.ui, WriteAirTexts(target, AirTexts{"New", {}, {}, ""}));
             },
             kCouldNotWriteAir},
        };
    }

    void SetUp() override {
        OutputDirTest::SetUp();
        ASSERT_TRUE(WritePrototypeFiles(dir.string() + PathSeparator()));
        Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(300)));
    }
};

TEST_F(OutputTargets, ALinkStaysALinkToTheFileReplaced) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        fs::create_directories(dir / "real");
        auto original = w.original();
        std::string real = Write("real/target", original);
        fs::remove(PathOf("link"));
        fs::create_symlink(fs::path("real") / "target", PathOf("link"));
        ui = ScriptedUi();
        EXPECT_EQ(w.run(*this, PathOf("link")).status, OutputStatus::Done) << ::testing::PrintToString(ui.Texts());
        EXPECT_TRUE(fs::is_symlink(PathOf("link")));
        EXPECT_NE(Read(real), original);
        EXPECT_TRUE(testkit::TemporaryFilesIn((dir / "real").string()).empty());
    }
}

TEST_F(OutputTargets, AFileNoOneMayWriteIsRefusedAndKept) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        auto original = w.original();
        std::string target = Write("target", original);
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        ui = ScriptedUi();
        EXPECT_EQ(w.run(*this, target).status, OutputStatus::Failed);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, w.refusal);
        EXPECT_EQ(ui.messages.back().path, target);
        EXPECT_EQ(ui.messages.back().reason, PermissionDeniedText());
        EXPECT_EQ(Read(target), original);
        fs::remove(target);
    }
}

// A model that would not open (its block does not end properly, here by a
// length field of 0xFFFFFFF0) is not written into.
TEST_F(OutputTargets, UpdateRefusesAModelThatDoesNotOpen) {
    testkit::ModelOptions o;
    o.lengthField = 100;
    auto good = testkit::BuildModel(2, testkit::CodeOfLength(100), o);
    std::string path = Write("plane.mdl", good);
    ModelSession s;
    ASSERT_EQ(LoadModelLocation(s, path), ModelLocationError::None);
    auto bad = good;
    for (int i = 0; i < 4; ++i) bad[4604 + static_cast<std::size_t>(i)] = i == 0 ? 0xF0 : 0xFF;
    bad[4594] = 0x22;  // a Return right before where the length points
    bad[4595] = 0x00;
    Write("plane.mdl", bad);
    ui.answers = {MessageAnswer::No};
    EXPECT_EQ(Presented(ui, UpdateModelInPlace(s, PathOf("new.bgl"), ui)).status, OutputStatus::Refused);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string(kModelEndNotProper)});
    EXPECT_EQ(Read(path), bad);
}

// Every input is read before the output is written, but an output that is
// one of them would still lose it: its own .bgl, or the FSDS model whose
// bytes it takes (through a link too).
TEST_F(OutputTargets, NewModelRefusesToReplaceItsInputs) {
    auto fsds = testkit::BuildModel(6, testkit::CodeOfLength(100));
    std::string source = Write("fsds.mdl", fsds);
    fs::create_symlink("fsds.mdl", PathOf("fsds-link.mdl"));
    ModelSession s;
    ASSERT_EQ(LoadModelLocation(s, source), ModelLocationError::None);
    ASSERT_EQ(s.mdlFormat, 6);
    NewModelRequest r;
    r.newMdlFormat = 2;
    r.bglPath = PathOf("new.bgl");
    r.prototypeFolder = dir.string() + PathSeparator();
    auto bgl = Read(r.bglPath);
    struct Case {
        std::string output;
        std::string_view message;
    } cases[] = {{PathOf("new.bgl"), kNewModelOverGraphics},
                 {source, kNewModelOverFsdsSource},
                 {PathOf("fsds-link.mdl"), kNewModelOverFsdsSource}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ui = ScriptedUi();
        EXPECT_EQ(Presented(ui, WriteNewModelTo(s, r, c.output, ui)).status, OutputStatus::Refused);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{std::string(c.message)});
    }
    EXPECT_EQ(Read(r.bglPath), bgl);
    EXPECT_EQ(Read(source), fsds);
    // A model that is not FSDS gives nothing to the new one: it may be replaced.
    s.mdlFormat = 2;
    ui = ScriptedUi();
    ui.answers = {MessageAnswer::No};
    EXPECT_EQ(WriteNewModelTo(s, r, source, ui).status, OutputStatus::Done);
}

}  // namespace
}  // namespace quorvel
