// The main window's start-up and its settings: the order of the first run,
// the settings file and the editor value, the configuration command.
#include <gtest/gtest.h>

#include "shell/uAbout.hpp"
#include "shell/uConfig.hpp"
#include "shell_fixture.hpp"

namespace quorvel::test {
namespace {

// Adds nothing to MainWindowTest; the name only groups the start-up cases.
class StartUp : public MainWindowTest {};

TEST_F(StartUp, FirstRunAsksForTheFoldersThenTheEditorUntilOneIsChosenThenShowsTheSplash) {
    // Without the settings file and with an empty store the window has neither folders nor an
    // editor, so it takes the first-run path.
    fs::remove(programDir + kSettingsFileName);
    store.keys.clear();
    // Two cancelled editor dialogs come before a choice: each cancel brings the warning and
    // another dialog, which is why the expected events hold three opens and two messages.
    ui.openAnswers = {std::nullopt, std::nullopt, std::string("/usr/bin/vi")};
    bool visibleDuringSplash = true, okShownAtOnce = true;
    // Runs while the splash is up, before the window shows: the OK click before Timer1Timer must
    // leave the box open, and only the click after the tick closes it.
    ui.onAbout = [&](TfmAbout& box) {
        visibleDuringSplash = form->visible;
        okShownAtOnce = box.OkBtn.visible;
        box.OkBtnClick();  // refused: no OK button yet
        EXPECT_FALSE(box.Closed());
        box.Timer1Timer();
        box.OkBtnClick();
    };
    // Building the window runs the whole start-up, so every scripted answer and hook above must be
    // in place before this call.
    TForm1& f = Form();
    EXPECT_EQ(ui.events, (std::vector<std::string>{
                             "window: Quorvel Default Directories",
                             "open: Select Editor to Use for Editing Source Files",
                             "message: You must select an editor for use with the program",
                             "open: Select Editor to Use for Editing Source Files",
                             "message: You must select an editor for use with the program",
                             "open: Select Editor to Use for Editing Source Files",
                             "window: About Quorvel",
                         }));
    EXPECT_FALSE(visibleDuringSplash);
    EXPECT_FALSE(okShownAtOnce);
    EXPECT_TRUE(f.visible);
    EXPECT_EQ(f.settings.editorPath, "/usr/bin/vi");
    EXPECT_EQ(f.EDPathlbl.caption, "/usr/bin/vi");
    EXPECT_EQ(store.keys[kEditorKey][kEditorValueName], "/usr/bin/vi");
    // The second recorded dialog must open with filter 4 in the program's own folder.
    EXPECT_EQ(ui.dialogs[1].filterIndex, 4);
    EXPECT_EQ(ui.dialogs[1].initialDir, programDir);
    // The configuration window closed without saving: no folders at all.
    EXPECT_EQ(f.settings.assemblerDir, "");
    EXPECT_EQ(f.settings.sourceDir, "");
    // Nothing was saved, so no settings file is left behind either.
    EXPECT_FALSE(FileExists(programDir + kSettingsFileName));
}

// The fixture's defaults supply the settings file and the stored editor, so no dialog comes before
// the splash.
TEST_F(StartUp, WithEverythingStoredOnlyTheSplashIsShownAndTheWindowIsCentred) {
    int aboutTop = 0, aboutLeft = 0;
    ui.onAbout = [&](TfmAbout& box) {
        aboutTop = box.top;
        aboutLeft = box.left;
        EXPECT_EQ(box.Timer1.interval, 500);
        box.Timer1Timer();
        box.OkBtnClick();
    };
    environment.screenWidth = 1024;
    environment.screenHeight = 768;
    TForm1& f = Form();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"window: About Quorvel"}));
    EXPECT_EQ(f.height, 470);
    // Centred on a 1024 by 768 screen, the top is 384 - 235 = 149, and the left is worked out the
    // same way from the window's own width.
    EXPECT_EQ(f.top, 768 / 2 - 470 / 2);
    EXPECT_EQ(f.left, 1024 / 2 - f.width / 2);
    // The 480-wide splash sits 50 below the window's top (149 + 50 = 199) and is centred across
    // the window's width.
    EXPECT_EQ(aboutTop, f.top + 50);
    EXPECT_EQ(aboutLeft, f.left + f.width / 2 - 480 / 2);
    const std::string sep(1, PathSeparator());
    EXPECT_EQ(f.ASMPathlbl.caption, work + "asm" + sep);
    EXPECT_EQ(f.ScePathlbl.caption, work + "src" + sep);
    EXPECT_EQ(f.EDPathlbl.caption, "/usr/bin/editor");
    EXPECT_EQ(f.settings.programDir, programDir);
    // The window opens on its first page with the assembler choices usable.
    EXPECT_TRUE(f.rgAsmblr.enabled && f.rbMulti.enabled && f.rbMacro.enabled);
    EXPECT_EQ(f.PCon1.activePageIndex, 0);
}

TEST_F(StartUp, ASettingsFileThatIsNotValidOpensTheConfigurationWindow) {
    // Each text breaks the format another way: section names in another case, an empty file, and a
    // header with a trailing space followed by no source section.
    for (const char* text : {"[assembler]\r\nC:\\A\r\n[SourcePath]\r\nD:\\S\r\n", "", "[Assembler] \r\nx\r\n"}) {
        ASSERT_TRUE(WriteFileAtomically(programDir + kSettingsFileName, std::string(text)));
        // Cleared each round so that front() is that run's first event.
        ui.events.clear();
        Form();
        EXPECT_EQ(ui.events.front(), "window: Quorvel Default Directories") << text;
    }
}

TEST_F(StartUp, NoEditorAskedWhenTheStoreCannotBeReached) {
    store.keys.clear();
    // With the store failing, the editor dialog is skipped entirely and the editor path stays
    // empty.
    store.failCreate = true;
    TForm1& f = Form();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"window: About Quorvel"}));
    EXPECT_EQ(f.settings.editorPath, "");
    // The edit command then starts nothing.
    f.sbEditClick();
    EXPECT_TRUE(launcher.starts.empty());
}

// An installed program under a folder it cannot write keeps its settings in
// the user's configuration folder.
TEST_F(StartUp, AProgramFolderThatCannotBeWrittenSavesTheSettingsForTheUser) {
    // Saving beside the program is refused, so the save has to go to environment.userConfigDir.
    environment.programDirWritable = false;
    ui.onConfig = [&](TfrmConfig& w) {
        w.AsmDir.text = "/opt/scasm";
        w.SourceDir.text = "/home/me/src";
        w.btnSaveCfgClick();
    };
    TForm1& f = Form();
    // Read from beside the program until the user has saved one.
    EXPECT_EQ(f.settings.settingsFile, programDir + kSettingsFileName);
    // The configuration command runs onConfig, whose save writes the user's copy.
    f.UpdateConfigFile1Click();
    const std::string own = environment.userConfigDir + kSettingsFileName;
    // Saved folders gain a trailing separator, and every section header and line ends in CRLF.
    EXPECT_EQ(ReadTextFile(own).value_or(""), "[Assembler]\r\n/opt/scasm/\r\n[SourcePath]\r\n/home/me/src/\r\n");
    // The file beside the program is left as it was and still names the work folder.
    EXPECT_NE(ReadTextFile(programDir + kSettingsFileName).value_or("").find(work), std::string::npos);
    // A fresh window prefers the user's copy, as the assembler folder it reads back shows.
    Form();
    EXPECT_EQ(form->settings.assemblerDir, "/opt/scasm/");
}

class ConfigurationCommand : public MainWindowTest {};

// No editor answer is scripted, so the editor dialog is cancelled; the configuration window still
// opens with the current folders.
TEST_F(ConfigurationCommand, ACancelledEditorDialogStillShowsTheWindowWithTheFolders) {
    TForm1& f = Form();
    std::string shownAsm, shownSource;
    int configTop = 0;
    ui.onConfig = [&](TfrmConfig& w) {
        shownAsm = w.AsmDir.text;
        shownSource = w.SourceDir.text;
        configTop = w.top;
        EXPECT_EQ(w.width, 351);
    };
    f.UpdateConfigFile1Click();
    EXPECT_EQ(shownAsm, f.settings.assemblerDir);
    EXPECT_EQ(shownSource, f.settings.sourceDir);
    // The configuration window sits 100 below the main window's top.
    EXPECT_EQ(configTop, f.top + 100);
    EXPECT_EQ(ui.dialogs.back().initialName, "/usr/bin/editor");
    // The editor dialog starts on the current editor and its folder, and a cancel writes nothing
    // to the store.
    EXPECT_EQ(ui.dialogs.back().initialDir, "/usr/bin");
    EXPECT_EQ(store.writes, 0);
}

// store.writes is never reset, so the expected counts are running totals: the unchanged path adds
// none, the new one adds 1, and the failing write adds none but shows the error.
TEST_F(ConfigurationCommand, TheEditorIsWrittenOnlyWhenItChanges) {
    TForm1& f = Form();
    struct Case {
        const char* chosen;
        bool storeFails;
        int writes;
        const char* message;
    } cases[] = {
        {"/usr/bin/editor", false, 0, ""},
        {"/usr/bin/other", false, 1, ""},
        {"/usr/bin/third", true, 1, "Error Saving Editor Command"},
    };
    for (const auto& c : cases) {
        store.failWrite = c.storeFails;
        ui.messages.clear();
        ui.openAnswers = {std::string(c.chosen)};
        f.UpdateConfigFile1Click();
        EXPECT_EQ(store.writes, c.writes) << c.chosen;
        EXPECT_EQ(LastMessage(), c.message) << c.chosen;
        // A path that could not be stored is used for the run all the same.
        EXPECT_EQ(f.settings.editorPath, c.chosen);
        EXPECT_EQ(f.EDPathlbl.caption, c.chosen);
    }
}

TEST_F(ConfigurationCommand, SavedFoldersAreShownAndTheAssemblerPickedAgain) {
    TForm1& f = Form();
    fs::create_directories(root / "scasm");
    ASSERT_TRUE(WriteFileAtomically((root / "scasm" / "SCASM.EXE").string(), std::string("MZ")));
    // Set away from 0 so that the later 0 proves saving picked the assembler again from the new
    // folder.
    f.rgAsmblr.itemIndex = 1;
    ui.onConfig = [&](TfrmConfig& w) {
        w.AsmDir.text = (root / "scasm").string();
        w.SourceDir.text = (root / "src").string();
        w.btnSaveCfgClick();
    };
    f.UpdateConfigFile1Click();
    EXPECT_EQ(f.ASMPathlbl.caption, WithTrailingSeparator((root / "scasm").string()));
    EXPECT_EQ(f.ScePathlbl.caption, WithTrailingSeparator((root / "src").string()));
    EXPECT_EQ(LastMessage(), "Configuration Saved");
    // "SCASM.EXE" is the program "scasm.exe" looks for, whatever the case.
    EXPECT_EQ(f.rgAsmblr.itemIndex, 0);
}

}  // namespace
}  // namespace quorvel::test
