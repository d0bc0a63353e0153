// The main window from the open to a chosen source listing: the open and
// its failures, the listing type, saving with "File Exists", picking an
// earlier listing, the editor, the checker, help and closing.
#include <gtest/gtest.h>

#include "code_builder.hpp"
#include "common/text_format.hpp"
#include "model_builder.hpp"
#include "shell/uSelDir.hpp"
#include "shell_fixture.hpp"

namespace quorvel::test {
namespace {

// OpenModel adds nothing to MainWindowTest; each test uses its form, scripted UI, work folder and
// recording fakes as given.
class OpenModel : public MainWindowTest {};

// A model, a saved standard listing and an opened .air file are set up first, so the cancelled
// open can be shown to clear every one of them.
TEST_F(OpenModel, ACancelledOpenAfterAModelEmptiesTheWindowWithoutIdentifying) {
    TForm1& f = Form();
    Open(Sample());
    SaveAs(work + "cub.scx");
    // An empty .air file is enough here: only its path being taken and sbSaveAir becoming enabled
    // are checked.
    ASSERT_TRUE(testkit::WriteBytes(work + "cub.air", std::vector<std::uint8_t>{}));
    ui.openAnswers = {work + "cub.air"};
    f.sbOpenAirClick();
    ASSERT_TRUE(f.sbSaveAir.enabled);
    // The messages are cleared so the check after the cancelled open sees only what that open
    // said, which must be nothing.
    ui.messages.clear();

    f.OpenMDL1Click();  // the dialog is cancelled
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(f.Opened());
    EXPECT_EQ(f.InFName.text, "");
    EXPECT_EQ(f.Label14.caption, "");
    EXPECT_EQ(f.Label27.caption, "");
    EXPECT_EQ(f.Label28.caption, "");
    EXPECT_EQ(f.AirPath(), "");
    EXPECT_FALSE(f.sbSaveAir.enabled);
    EXPECT_EQ(f.State(), WorkflowState::NoModel);
    // One expectation covers five commands, so a failure here does not say which one stayed
    // enabled.
    EXPECT_FALSE(f.Compile1.enabled || f.sbComp.enabled || f.sbUpdate.enabled || f.sbNewMdl.enabled ||
                 f.sbFly.enabled);
    EXPECT_EQ(f.sBar[1].text, "");
    EXPECT_TRUE(f.btnTravik.visible);
    EXPECT_TRUE(f.OpenMDL1.enabled);
    // Without a model the listing writer cannot be reached...
    EXPECT_FALSE(f.Panel2.visible);
    EXPECT_FALSE(f.SaveSCX.enabled || f.SaveMaster.enabled || f.SaveMacro.enabled || f.SaveSource.enabled);
    // The count of dialogs is taken before BtnOKClick; an equal count after it means no save
    // dialog was shown.
    std::size_t dialogs = ui.dialogs.size();
    f.BtnOKClick();
    EXPECT_EQ(ui.dialogs.size(), dialogs);
    // ...nor the checker.
    f.btnTravikClick();
    EXPECT_EQ(presenter.shown, 0);
}

// The repaint hook records the status text at each repaint and marks whether Label11 was visible,
// so the list shows every step the open displayed and whether the busy label was up for it.
TEST_F(OpenModel, ShowsItsStepsAndEndsWithTheStandardListingChosen) {
    TForm1& f = Form();
    std::vector<std::string> shown;
    ui.onRepaint = [&] { shown.push_back(f.sBar[1].text + (f.Label11.visible ? " (patient)" : "")); };
    Open(Sample());
    // The reset first, before the dialog: nothing of a model before stays.
    EXPECT_EQ(shown, (std::vector<std::string>{" ", "Parsing .mdl File (patient)", "Sorting Parts (patient)"}));
    // The last dialog recorded is the open dialog that Open answered.
    const FileDialogRequest& dialog = ui.dialogs.back();
    EXPECT_EQ(dialog.title, "Load Aircraft Model File from");
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_TRUE(dialog.helpButton);
    EXPECT_FALSE(f.Label11.visible);
    // After an open, the standard listing is the chosen type, both in the radio button and in the
    // menu.
    EXPECT_TRUE(f.rbFull.checked && f.SaveSCX.checked);
    EXPECT_EQ(f.sBar[1].text, "");
    EXPECT_TRUE(f.lbTextF.visible && f.lbBmpTex.visible && f.sbNext.visible);
    EXPECT_EQ(f.Label13.caption, "Maximum available data length for this file format is 65,524 bytes");
    EXPECT_EQ(f.Label13.colour, clWindowText);
    EXPECT_EQ(f.Label7.caption, f.Label16.caption);
    EXPECT_EQ(f.Label7.caption.size(), 9u);
    EXPECT_EQ(f.Label7.caption, Format("%9.0n", {std::int64_t{f.session.bglLength}}));
    // The caption counts one fewer than session.CommandCount() returns.
    EXPECT_EQ(f.Commands.text, std::to_string(f.session.CommandCount() - 1) + " Commands");
    // Panel3 stays hidden until Label6 is clicked.
    EXPECT_FALSE(f.Panel3.visible);
    f.Label6Click();
    EXPECT_TRUE(f.Panel3.visible);

    // The next open starts in this model's folder.
    f.OpenMDL1Click();
    // Both sides end in a separator, so the folder matches whether or not the dialog kept one.
    EXPECT_EQ(WithTrailingSeparator(ui.dialogs.back().initialDir), work);
}

TEST_F(OpenModel, AFileThatIsNoModelLeavesNoModel) {
    TForm1& f = Form();
    Open(Sample());
    f.Label6Click();
    // The texture list is checked as filled first, so an empty list after the bad open shows it
    // was cleared, not that it never held anything.
    ASSERT_FALSE(f.lbTextF.items.empty());
    ASSERT_TRUE(testkit::WriteBytes(work + "junk.mdl", std::vector<std::uint8_t>(5000, 7)));
    // What the window shows while the message is up: nothing of the model before.
    std::vector<std::string> leftOver;
    // Any repaint during the failed open that still shows a field or texture list of the earlier
    // model adds it to leftOver.
    ui.onRepaint = [&] {
        for (const auto* text : {&f.InFName.text, &f.Label7.caption, &f.Label13.caption, &f.Label14.caption,
                                 &f.Label16.caption, &f.Label20.caption, &f.Commands.text})
            if (!text->empty()) leftOver.push_back(*text);
        if (!f.lbTextF.items.empty() || !f.lbBmpTex.items.empty() || f.lbTextF.visible) leftOver.push_back("textures");
        if (!leftOver.empty()) ui.onRepaint = nullptr;  // the first is enough
    };
    Open(work + "junk.mdl");
    ui.onRepaint = nullptr;
    // The stream after the expectation is read only when it fails, and then leftOver has an
    // element, so front() is never taken on an empty vector.
    EXPECT_TRUE(leftOver.empty()) << leftOver.front();
    EXPECT_TRUE(f.lbTextF.items.empty() && f.lbBmpTex.items.empty());
    EXPECT_FALSE(f.lbTextF.visible || f.lbBmpTex.visible);
    EXPECT_EQ(f.Label13.caption, "");
    EXPECT_EQ(f.Label16.caption, "");
    EXPECT_EQ(LastMessage(), "Format not recognised, or error in .mdl File");
    EXPECT_FALSE(f.Opened());
    EXPECT_EQ(f.InFName.text, "");
    EXPECT_EQ(f.Label7.caption, "");
    EXPECT_FALSE(f.Label11.visible);
    EXPECT_FALSE(f.Panel2.visible);
    EXPECT_TRUE(f.btnTravik.visible);
    EXPECT_EQ(f.State(), WorkflowState::NoModel);

    // A file that does not exist fails at opening the file, with its own message.
    Open(work + "missing.mdl");
    EXPECT_EQ(LastMessage(), "Error Opening .MDL File");
}

// A block that does not end properly: the user is told, the checker runs
// on the model, and the window stays without a model.
TEST_F(OpenModel, ABadBlockEndOffersTheChecker) {
    TForm1& f = Form();
    // The smallest useful code: one perspective, one point and a return.
    auto code = testkit::CodeBuilder().Perspective().Points(0, {{1, 2, 3}}).Return().Build();
    testkit::ModelOptions o;
    // The length field claims ten bytes more than the code holds.
    o.lengthField = static_cast<std::int32_t>(code.size()) + 10;
    auto bad = testkit::BuildModel(2, code, o);
    // Both written positions add ten to code.size(), the same as the length field; at() throws if
    // the model is too short for them, so the test cannot write outside the buffer.
    bad.at(4612 + code.size() + 10) = 0x44;
    bad.at(4612 + code.size() + 11) = 0x44;
    ASSERT_TRUE(testkit::WriteBytes(work + "bad.mdl", bad));
    // Cleared so front() is the first message of this open.
    ui.messages.clear();
    Open(work + "bad.mdl");
    ASSERT_FALSE(ui.messages.empty());
    // The checker offer comes first and the general failure last.
    EXPECT_EQ(ui.messages.front().text, "Invalid BGL EOF Byte. Click OK to Run Travik");
    EXPECT_EQ(LastMessage(), "Format not recognised, or error in .mdl File");
    // The checker window is shown once and the checker is run once, on this model.
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(tolvane->checkedWith.size(), 1u);
    EXPECT_FALSE(f.Opened());
    EXPECT_EQ(f.State(), WorkflowState::NoModel);
}

// A model in an aircraft's "model" folder whose textures are not in the
// "texture" folder beside it: the texture-folder window is asked where.
TEST_F(OpenModel, NightTexturesAreLookedForInTheFolderTheUserPoints) {
    // The model sits in aircraft/model without a texture folder beside it; root/textures is the
    // folder the user will point to.
    fs::create_directories(root / "aircraft" / "model");
    fs::create_directories(root / "textures");
    const std::string model = (root / "aircraft" / "model" / "cub.mdl").string();
    fs::copy_file(Sample("cub_fsds_short.mdl"), model);
    TForm1& f = Form();
    std::string caption;
    int top = 0, left = 0;
    // The hook answers for the user: it keeps the window's caption and place, checks that the
    // window starts in the aircraft folder, picks root/textures and confirms with BitBtn1.
    ui.onTextureFolder = [&](TSelDir& w) {
        caption = w.caption;
        top = w.top;
        left = w.left;
        EXPECT_EQ(WithTrailingSeparator(w.lbDir.folder), WithTrailingSeparator((root / "aircraft").string()));
        w.lbDirChange((root / "textures").string());
        w.BitBtn1Click();
    };
    Open(model);
    ASSERT_TRUE(f.Opened()) << LastMessage();
    EXPECT_EQ(caption, "A/c Texture Files are in");
    // The texture-folder window is placed 158 below the main window's top and 3 left of its left
    // edge.
    EXPECT_EQ(top, f.top + 158);
    EXPECT_EQ(left, f.left - 3);
    // The chosen folder is kept on the session with a trailing separator.
    EXPECT_EQ(f.session.textureDir, WithTrailingSeparator((root / "textures").string()));
    EXPECT_EQ(f.SelDir.caption, "A/c Texture Files are in");

    // Cancelled, the open goes on without night textures.
    ui.onTextureFolder = [](TSelDir& w) { w.BitBtn2Click(); };
    Open(model);
    EXPECT_TRUE(f.Opened());
    // Without a folder the open still succeeds and only says that night textures are not checked.
    EXPECT_EQ(LastMessage(), "Textures Directory not defined - Unable to check for Night Textures");
}

// The preview button appears only with a model; the caption follows the latest model's file name,
// and a cancelled open hides both window and button.
TEST_F(OpenModel, ThePreviewFollowsTheOpenedModel) {
    TForm1& f = Form();
    EXPECT_FALSE(f.btnPreview.visible);
    Open(Sample());
    ASSERT_TRUE(f.btnPreview.visible);
    f.btnPreviewClick();
    EXPECT_TRUE(f.Preview.visible);
    EXPECT_EQ(f.Preview.caption, "Preview - cub_aafconv98.mdl");
    EXPECT_FALSE(f.Preview.picture.faces.empty());
    Open(Sample("cub_fsds_long.mdl"));
    EXPECT_EQ(f.Preview.caption, "Preview - cub_fsds_long.mdl");
    f.OpenMDL1Click();  // cancelled: no model, nothing to see
    EXPECT_FALSE(f.Preview.visible);
    EXPECT_FALSE(f.btnPreview.visible);
}

// SourceListing groups the tests of choosing, saving and reloading a source listing.
class SourceListing : public MainWindowTest {};

// Each row chooses a type, saves under a name, then checks the name the dialog proposed and the
// source name kept afterwards.
TEST_F(SourceListing, TheProposedNameFollowsTheTypeAndTheLastName) {
    TForm1& f = Form();
    Open(Sample());
    struct Step {
        void (TForm1::*choose)();
        const char* saveAs;       // the name chosen in the dialog
        const char* proposed;     // what the dialog proposed
        const char* sourceName;   // after the save
    } steps[] = {
        {&TForm1::rbFullClick, "plane.old.scx", "cub_aafconv98.scx", "plane"},
        {&TForm1::rbFullClick, "My Plane.scx", "plane.scx", "My Plane"},
        {&TForm1::rbMultiClick, "plane", "My Plane.scz", "plane"},
        {&TForm1::rbFullClick, "last.scx", "plane.scx", "last"},
    };
    // Traced: the first save proposes the model's name, cub_aafconv98.scx; saving as plane.old.scx
    // keeps "plane", dropping everything from the first dot; the next save proposes plane.scx;
    // after rbMultiClick the proposal is the last name, My Plane, with .scz; a name without an
    // extension, plane, is kept whole.
    for (const auto& s : steps) {
        (f.*s.choose)();
        // Each save goes into the src folder under work.
        SaveAs(work + "src" + PathSeparator() + s.saveAs);
        EXPECT_EQ(ui.dialogs.back().initialName, s.proposed) << s.saveAs;
        EXPECT_EQ(ui.dialogs.back().title, "Select Path & Filename to use for output File -");
        EXPECT_EQ(f.SourceName(), s.sourceName);
    }
}

TEST_F(SourceListing, ChoosingATypeAgainDiscardsTheSource) {
    TForm1& f = Form();
    Open(Sample());
    SaveAs(work + "cub.scx");
    ASSERT_TRUE(f.Compile1.enabled);
    f.rbFullClick();
    EXPECT_EQ(f.SceFName.text, "");
    // Until a new listing is saved, assembling and opening another model are both unavailable.
    EXPECT_FALSE(f.Compile1.enabled || f.sbComp.enabled || f.OpenMDL1.enabled);
    EXPECT_EQ(f.sBar[1].text, "Standard Source Listing ");
    f.rbMacroClick();
    // The radio button and menu item change together, and the earlier pair is unchecked.
    EXPECT_TRUE(f.rbMacro.checked && f.SaveMacro.checked && !f.rbFull.checked && !f.SaveSCX.checked);
    EXPECT_EQ(f.sBar[1].text, "Multi Resolution Macro Source");
}

// Only settings.sourceDir follows the chosen folder; ScePathlbl keeps the run's src folder, and
// the next save dialog starts in the new folder.
TEST_F(SourceListing, SavingIntoAnotherFolderMovesOnlyTheRunsSourceFolder) {
    TForm1& f = Form();
    Open(Sample());
    fs::create_directories(root / "elsewhere");
    SaveAs((root / "elsewhere" / "cub.scx").string());
    EXPECT_EQ(f.settings.sourceDir, WithTrailingSeparator((root / "elsewhere").string()));
    EXPECT_EQ(f.ScePathlbl.caption, work + "src" + PathSeparator());
    SaveAs(work + "cub2.scx");
    EXPECT_EQ(ui.dialogs.back().initialDir, WithTrailingSeparator((root / "elsewhere").string()));
}

// Each case answers the File Exists window differently: BitBtn1 overwrites, BitBtn2 uses the
// existing file, BitBtn3 cancels, and no button at all stands for Escape.
TEST_F(SourceListing, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    TForm1& f = Form();
    Open(Sample());
    const std::string path = work + "cub.scx";
    struct Case {
        const char* what;
        std::function<void(TForm2&)> answer;
        bool rewritten;
        const char* label;
        bool nameKept;
    } cases[] = {
        {"overwrite", [](TForm2& w) { w.BitBtn1Click(); }, true, "Using Newly Saved Source File", true},
        {"use existing", [](TForm2& w) { w.BitBtn2Click(); }, false, " Using previously saved source file", true},
        {"cancel", [](TForm2& w) { w.BitBtn3Click(); }, false, "as before", false},
        {"escape", [](TForm2&) {}, false, "as before", false},
    };
    for (const auto& c : cases) {
        // Each case starts with the file holding "old", so any other content means it was
        // rewritten.
        ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
        int top = 0;
        ui.onFileExists = [&](TForm2& w) {
            top = w.top;
            c.answer(w);
        };
        f.rbFullClick();
        // Label8 gets a marker so an answer that leaves it alone shows "as before".
        f.Label8.caption = "as before";
        SaveAs(path);
        EXPECT_EQ(ReadTextFile(path) != "old", c.rewritten) << c.what;
        EXPECT_EQ(f.Label8.caption, c.label) << c.what;
        // Cancel and Escape clear the source name; the other two keep the path.
        EXPECT_EQ(f.SceFName.text, c.nameKept ? path : "") << c.what;
        // The File Exists window is placed 180 below the main window's top and, checked after the
        // loop, 20 right of its left edge.
        EXPECT_EQ(top, f.top + 180) << c.what;
        // Assembling is offered whatever the answer.
        EXPECT_TRUE(f.Compile1.enabled && f.OpenMDL1.enabled) << c.what;
    }
    EXPECT_EQ(f.Form2.left, f.left + 20);
}

// Reload uses its own dialog for .sc* files; the picked file is used as is and named up to its
// first dot, so old.one.scx gives "old".
TEST_F(SourceListing, AnEarlierListingIsPickedWithItsOwnDialog) {
    TForm1& f = Form();
    Open(Sample());
    // Only one answer is queued, so the second click finds none and the dialog counts as
    // cancelled.
    ui.openAnswers = {std::string(work + "old.one.scx")};
    f.btnReloadClick();
    EXPECT_EQ(ui.dialogs.back().title, "Scenery Source Files");
    EXPECT_EQ(ui.dialogs.back().filter, "Scenery Source Files (*.sc?)|*.sc*");
    EXPECT_EQ(f.SceFName.text, work + "old.one.scx");
    EXPECT_EQ(f.Label8.caption, " Using previously saved source file");
    EXPECT_EQ(f.SourceName(), "old");
    EXPECT_TRUE(f.Compile1.enabled && f.sbComp.enabled && f.OpenMDL1.enabled);

    f.btnReloadClick();  // cancelled: nothing changes
    EXPECT_EQ(f.SceFName.text, work + "old.one.scx");
}

TEST_F(SourceListing, TheEditorStartsOnWhatTheStatusBarSays) {
    TForm1& f = Form();
    Open(Sample());
    // Right after the open the status text is empty: the editor alone.
    f.sbEditClick();
    // With a type chosen but nothing saved, the editor starts with no parameters and no working
    // folder.
    f.rbFullClick();  // a type chosen, nothing saved: an empty name
    f.sbEditClick();
    fs::create_directories(root / "my src");
    const std::string spaced = (root / "my src" / "My Plane.scx").string();
    SaveAs(spaced);
    f.sbEditClick();
    ASSERT_EQ(launcher.starts.size(), 3u);
    EXPECT_EQ(launcher.starts[0].program, "/usr/bin/editor");
    EXPECT_EQ(launcher.starts[0].parameters, "");
    EXPECT_EQ(launcher.starts[0].workingDir, work + "src" + PathSeparator());
    EXPECT_EQ(launcher.starts[1].parameters, "");
    EXPECT_EQ(launcher.starts[1].workingDir, "");
    // A name with a blank reaches the editor whole.
    EXPECT_EQ(launcher.starts[2].parameters, "\"" + spaced + "\"");
    // The working folder is the saved file's folder, here one with a blank in its name.
    EXPECT_EQ(launcher.starts[2].workingDir, (root / "my src").string());

    // An editor that does not start is named with the reason.
    ui.messages.clear();
    // The launcher is made to fail, and the error message joins the program and the reason on two
    // lines.
    launcher.result = false;
    launcher.reason = "no such program was found on the PATH";
    f.sbEditClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "Cannot start /usr/bin/editor:\nno such program was found on the PATH");
}

class MainWindowCommands : public MainWindowTest {};

// Answering No keeps the window open; the title-bar close asks the same question and Yes lets it
// close.
TEST_F(MainWindowCommands, ClosingAsksFirst) {
    TForm1& f = Form();
    ui.answers = {MessageAnswer::No};
    f.Exit1Click();
    EXPECT_FALSE(f.closed);
    EXPECT_EQ(ui.messages.back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(ui.messages.back().kind, MessageKind::Confirmation);
    ui.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(f.FormCloseQuery());  // the title bar asks the same
    EXPECT_EQ(LastMessage(), "Are you sure you want to close Quorvel now?");
}

TEST_F(MainWindowCommands, HelpOpensTheTwoHelpFiles) {
    TForm1& f = Form();
    f.BtnHelpClick();
    f.TolvanedllHelp1Click();
    f.HowtoUseHelp1Click();
    f.ContextHelp(f.rgAsmblr.helpContext);
    // Three calls are expected for the four actions: contents of Quorvel.hlp, contents of
    // Tolvane.hlp, and topic 630 of Quorvel.hlp from rgAsmblr's help context.
    EXPECT_EQ(help.calls, (std::vector<std::string>{"contents " + programDir + "Quorvel.hlp",
                                                    "contents " + programDir + "Tolvane.hlp",
                                                    "topic " + programDir + "Quorvel.hlp 630"}));
    // The help file stays Quorvel.hlp after the Tolvane help was shown.
    EXPECT_EQ(f.helpFile, "Quorvel.hlp");
}

// Entries without an item pointer count as separators; every other entry must have a caption and a
// handler.
TEST_F(MainWindowCommands, EveryMenuItemRunsItsCommand) {
    TForm1& f = Form();
    int separators = 0, items = 0;
    for (const auto& menu : MainMenuLayout()) {
        for (const auto& e : menu.entries) {
            if (!e.item) {
                ++separators;
                continue;
            }
            ++items;
            // e.item is a pointer to a TForm1 member and is applied to this form.
            EXPECT_FALSE((f.*(e.item)).caption.empty()) << e.name;
            EXPECT_NE(e.handler, nullptr) << e.name;
        }
    }
    EXPECT_EQ(items, 15);
    EXPECT_EQ(separators, 4);
    // The Tools caption keeps its trailing blanks as written.
    EXPECT_EQ(MainMenuLayout()[1].caption, std::string("&Tools     "));
}

}  // namespace
}  // namespace quorvel::test
