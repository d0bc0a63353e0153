// The whole cycle through the main window on a bundled sample, with the real
// Tolvane library: open, save the listing, assemble, accept the log, update
// the model, build a new one, edit the .air texts, check the model, launch
// the simulator. The models it writes are the command line's, byte for
// byte, and the enabled commands follow the workflow's table at every step.
#include <gtest/gtest.h>

#include <optional>

#include "output/air_texts.hpp"
#include "model_builder.hpp"
#include "output_fixtures.hpp"
#include "run_command.hpp"
#include "shell/workflow_state.hpp"
#include "shell_fixture.hpp"

namespace quorvel::test {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

// The commands whose state tells the workflow's state.
struct Commands {
    bool open, listing, assemble, sbUpdate, Update1, sbNewMdl, NewMdl1, fly;

    static Commands Of(const TForm1& f) {
        return {f.OpenMDL1.enabled && f.sbOpen.enabled,
                f.Panel2.visible && f.SaveSCX.enabled && f.SaveSource.enabled,
                f.Compile1.enabled && f.sbComp.enabled,
                f.sbUpdate.enabled,
                f.Update1.enabled,
                f.sbNewMdl.enabled,
                f.NewMdl1.enabled,
                f.sbFly.enabled};
    }
};

// One row of the table: a value, or nothing for "kept".
struct Row {
    bool open, listing, assemble;
    std::optional<bool> sbUpdate, Update1, sbNewMdl, NewMdl1;
    bool fly;
};

Row RowOf(WorkflowState s, bool fits = false, bool offered = false) {
    switch (s) {
        case WorkflowState::NoModel: return {true, false, false, false, false, false, false, false};
        case WorkflowState::ModelOpened: return {false, true, false, false, false, false, false, false};
        case WorkflowState::SourceReady: return {true, true, true, false, false, false, false, false};
        // The Tools menu's update and new model go with the code file they
        // would write: an assembly may fail and leave it half written.
        case WorkflowState::Assembling: return {true, true, true, false, false, false, false, false};
        case WorkflowState::Assembled: return {true, true, true, fits, fits, offered, offered, false};
        case WorkflowState::ModelWritten:
            return {true, true, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true};
    }
    return {};
}

void ExpectState(const TForm1& f, const Commands& before, WorkflowState s, bool fits = false,
                 bool offered = false) {
    EXPECT_EQ(f.State(), s);
    const Commands now = Commands::Of(f);
    const Row row = RowOf(s, fits, offered);
    EXPECT_EQ(now.open, row.open);
    EXPECT_EQ(now.listing, row.listing);
    EXPECT_EQ(now.assemble, row.assemble);
    EXPECT_EQ(now.sbUpdate, row.sbUpdate.value_or(before.sbUpdate));
    EXPECT_EQ(now.Update1, row.Update1.value_or(before.Update1));
    EXPECT_EQ(now.sbNewMdl, row.sbNewMdl.value_or(before.sbNewMdl));
    EXPECT_EQ(now.NewMdl1, row.NewMdl1.value_or(before.NewMdl1));
    EXPECT_EQ(now.fly, row.fly);
    // Always there.
    EXPECT_TRUE(f.Editor1.enabled && f.sbEdit.enabled && f.rgAsmblr.enabled && f.UpdateConfigFile1.enabled &&
                f.btnUpdate.enabled && f.Exit1.enabled && f.Contents1.enabled && f.sbOpenAir.enabled);
}

class WholeCycle : public MainWindowTest {};

TEST_F(WholeCycle, FromOpenToLaunchEndsWithTheCommandLinesModel) {
    // A simulator to fly in, as the registry names it.
    fs::create_directories(root / "fs2002");
    ASSERT_TRUE(WriteFileAtomically((root / "fs2002" / "FS2002.exe").string(), std::string("MZ")));
    registry.keys["SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0"]["EXE Path"] = {
        RegistryStatus::String, (root / "fs2002").string()};
    const std::string sample = Sample();
    const auto original = *ReadWholeFile(sample);

    TForm1& f = Form();
    Commands before = Commands::Of(f);
    ExpectState(f, before, WorkflowState::NoModel);
    EXPECT_EQ(f.sbFly.caption, "Launch FltSim 2002");

    before = Commands::Of(f);
    Open(sample);
    ExpectState(f, before, WorkflowState::ModelOpened);
    EXPECT_TRUE(f.Opened());
    EXPECT_EQ(f.sBar[0].text, "cub_aafconv98.mdl");
    EXPECT_EQ(f.sBar[1].text, "");
    EXPECT_EQ(f.Label14.caption, "aafconv98 FS98 or FS2000 Converter format File");
    EXPECT_EQ(f.activeControl, "sbNext");

    f.sbNextClick();
    EXPECT_EQ(f.PCon1.activePageIndex, 1);
    before = Commands::Of(f);
    SaveAs(work + "src" + PathSeparator() + "cub.scx");
    ExpectState(f, before, WorkflowState::SourceReady);
    EXPECT_EQ(f.Label8.caption, "Using Newly Saved Source File");
    EXPECT_EQ(f.sBar[1].text, "New Source File Saved");

    f.rgAsmblrClick(2);
    ASSERT_EQ(f.rgAsmblr.itemIndex, 2);
    before = Commands::Of(f);
    f.Compile1Click();
    ExpectState(f, before, WorkflowState::Assembling);
    EXPECT_TRUE(ui.messages.empty()) << LastMessage();
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, 3000);

    before = Commands::Of(f);
    ASSERT_TRUE(timer.Tick());
    ExpectState(f, before, WorkflowState::Assembled, true, true);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(f.FmScaErr.modalResult, ModalResult::Ok);
    EXPECT_EQ(f.BglFName.text, work + "src" + PathSeparator() + "cub.bgl");
    EXPECT_EQ(f.Label21.caption, "Input .mdl File can be Updated");
    EXPECT_EQ(f.PCon1.activePageIndex, 2);
    EXPECT_TRUE(f.rb1.checked && f.rb1.enabled && f.rb3.enabled && !f.rb4.enabled);

    before = Commands::Of(f);
    ui.answers = {MessageAnswer::No};  // no backup
    f.sbUpdateClick();
    ExpectState(f, before, WorkflowState::ModelWritten);
    EXPECT_EQ(f.sBar[1].text, ".mdl File has been updated");

    // Asking for another source withdraws the launch; cancelled, the
    // window is back where the write found it.
    before = Commands::Of(f);
    f.btnReloadClick();
    ExpectState(f, before, WorkflowState::Assembled, true, true);
    before = Commands::Of(f);
    ui.answers = {MessageAnswer::No};
    f.sbUpdateClick();
    ExpectState(f, before, WorkflowState::ModelWritten);

    ui.saveAnswers = {work + "new.mdl"};
    f.sbNewMdlClick();
    EXPECT_EQ(f.OutFName.text, work + "new.mdl");
    EXPECT_EQ(f.sBar[1].text, "New .mdl File saved");

    // The command line does the same with the same sample.
    fs::create_directories(root / "cli");
    const std::string cliModel = (root / "cli" / "cub_aafconv98.mdl").string();
    fs::copy_file(fs::path(QUORVEL_BUILD_DIR) / "samples" / "cub_aafconv98.mdl", cliModel);
    const std::string cli = ShellQuote(testkit::CliPath());
    const std::string listing = (root / "cli" / "cub.scx").string();
    const std::string bgl = (root / "cli" / "cub.bgl").string();
    for (const std::string& command :
         {cli + " disasm " + ShellQuote(cliModel) + " -o " + ShellQuote(listing), cli + " asm " + ShellQuote(listing),
          cli + " update " + ShellQuote(cliModel) + " " + ShellQuote(bgl) + " --no-backup",
          cli + " new " + ShellQuote(bgl) + " " + ShellQuote((root / "cli" / "new.mdl").string()) +
              " --layout 2 --from " + ShellQuote(sample)}) {
        auto r = RunCommand(command);
        ASSERT_EQ(r.exitCode, 0) << command << "\n" << r.err;
    }
    EXPECT_TRUE(*ReadWholeFile(sample) == *ReadWholeFile(cliModel));
    EXPECT_TRUE(*ReadWholeFile(work + "new.mdl") == *ReadWholeFile((root / "cli" / "new.mdl").string()));
    EXPECT_TRUE(*ReadTextFile(work + "src" + PathSeparator() + "cub.scx") == *ReadTextFile(listing));
    EXPECT_TRUE(original == *ReadWholeFile(sample));  // the round trip gives the model's own code back

    // The .air tab.
    const std::string air = work + "cub.air";
    ASSERT_TRUE(testkit::WriteBytes(
        air, testkit::BuildAirFile({testkit::AirText(1, "Cub"), testkit::AirNumeric(1001, 40)})));
    ui.openAnswers = {air};
    f.sbOpenAirClick();
    EXPECT_EQ(f.Edit1.text, "Cub");
    EXPECT_EQ(f.AirPath(), air);
    EXPECT_EQ(f.Label28.caption, air);
    EXPECT_TRUE(f.sbSaveAir.enabled);
    f.Edit1.text = "Cub Special";
    f.Memo1.lines = {"A", "B"};
    f.sbSaveAirClick();
    EXPECT_EQ(f.sBar[1].text, "Air File Updated");
    AirTextsRead texts = ReadAirTexts(air);
    ASSERT_TRUE(texts.Read());
    EXPECT_EQ(texts.texts.title, "Cub Special");
    EXPECT_EQ(texts.texts.descriptionLines, (std::vector<std::string>{"A", "B"}));

    f.btnTravikClick();
    EXPECT_EQ(presenter.shown, 1);
    // The checker is the library's, beside the program.
    EXPECT_EQ(tolvane->checkedWith, std::vector<std::string>{programDir + TolvaneLibraryFileName()});

    before = Commands::Of(f);
    f.sbFlyClick();
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, WithTrailingSeparator((root / "fs2002").string()) + "FS2002.exe");
    EXPECT_EQ(launcher.starts[0].workingDir, WithTrailingSeparator((root / "fs2002").string()));
    EXPECT_EQ(launcher.starts[0].environment, registry.LaunchEnvironment());

    // Assembling again withdraws the old code file from every command.
    f.Compile1Click();
    ExpectState(f, before, WorkflowState::Assembling);
    EXPECT_EQ(f.BglFName.text, "");
    EXPECT_FALSE(f.sbUpdate.enabled || f.sbNewMdl.enabled || f.sbFly.enabled);

    ui.answers = {MessageAnswer::Yes};
    f.Exit1Click();
    EXPECT_TRUE(f.closed);
    EXPECT_EQ(LastMessage(), "Are you sure you want to close Quorvel now?");
}

}  // namespace
}  // namespace quorvel::test
