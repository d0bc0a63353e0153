// The program's start-up on the real program object, with Windows' own
// message boxes and file dialogs answered as a user does: a first run asks
// for the folders, then for an editor, before the splash; a run with its
// settings in place shows only the splash; the main window then stands
// where and as large as it should, and closing it asks first.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "program_fixture.hpp"
#include "shell/settings.hpp"

namespace quorvel::win32::test {
namespace {

const char* const kEditorTitle = "file:Select Editor to Use for Editing Source Files";

void ExpectMainWindowAsStated(QuorvelProgram& program) {
    MainWindowView& view = program.Window();
    ASSERT_TRUE(IsWindowVisible(view.Handle()));
    EXPECT_EQ(Text(view.Handle()), "Aircraft Constructors .mdl File Disassembler/Rebuilder");
    // The client area below the menu bar is 664 x 429 (at 96 dpi); the
    // form's outer height is its 470.
    RECT client{};
    GetClientRect(view.Handle(), &client);
    EXPECT_EQ(client.right, view.bind.Scale(664));
    EXPECT_EQ(client.bottom, view.bind.Scale(429));
    EXPECT_EQ(program.Form().height, 470);
    EXPECT_NE(GetMenu(view.Handle()), nullptr);
    int edges[3] = {};
    ASSERT_EQ(SendMessageW(view.StatusBar(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(edges[0], view.bind.Scale(120));
    EXPECT_EQ(edges[1] - edges[0], view.bind.Scale(180));
    EXPECT_EQ(edges[2] - edges[1], view.bind.Scale(300));
    // Where the form placed it: centred on the screen.
    RECT frame{};
    GetWindowRect(view.Handle(), &frame);
    EXPECT_EQ(frame.left, program.Form().left);
    EXPECT_EQ(frame.top, program.Form().top);
    EXPECT_EQ(SendMessageW(view.Pages(), TCM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(view.Pages(), TCM_GETCURSEL, 0, 0), 0);
}

void CloseAskingFirst(QuorvelProgram& program) {
    MainWindowView& view = program.Window();
    bool closed = false;
    view.onClosed = [&closed] { closed = true; };
    {
        Answers answers;
        answers.MessageBox(IDNO);
        SendMessageW(view.Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(answers.Seen(), std::vector<std::string>{"box:Are you sure you want to close Quorvel now?"});
        EXPECT_TRUE(IsWindowVisible(view.Handle()));
        EXPECT_FALSE(closed);
    }
    Answers answers;
    answers.MessageBox(IDYES);
    ASSERT_TRUE(view.ChooseMenu("Exit1"));
    EXPECT_TRUE(answers.Done());
    EXPECT_FALSE(IsWindowVisible(view.Handle()));
    EXPECT_TRUE(closed);
}

TEST(Startup, FirstRunAsksForFoldersThenEditorThenShowsTheSplash) {
    ProgramFolder folder("first_run");
    folder.Unconfigure();
    Answers answers;
    StandIns views(answers, folder.work);
    QuorvelProgram program(folder.Environment(), nullptr, views.Views());
    answers.MessageBox(IDOK)                // "Configuration Saved"
        .FileDialog("")                     // the editor question, cancelled: refused
        .MessageBox(IDOK)
        .FileDialog(folder.Editor());       // then answered
    program.Start();
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"window:TfrmConfig", "box:Configuration Saved", kEditorTitle,
                                                        "box:You must select an editor for use with the program",
                                                        kEditorTitle, "window:TfmAbout"}));
    SaveScreenshot(program.Window().Handle(), "main_window");
    ExpectMainWindowAsStated(program);
    // What the user chose is kept for the next run, and shown.
    EXPECT_EQ(program.Form().settings.editorPath, folder.Editor());
    EXPECT_EQ(Text(program.Window().bind.Find("EDPathlbl")), folder.Editor());
    EXPECT_EQ(ReadBytes(folder.root + kSettingsFileName).size(), SettingsFileText(folder.work, folder.work).size());
    CloseAskingFirst(program);
}

TEST(Startup, WithSettingsOnlyTheSplashComesFirst) {
    ProgramFolder folder("configured");
    folder.Configure();
    Answers answers;
    StandIns views(answers, folder.work);
    QuorvelProgram program(folder.Environment(), nullptr, views.Views());
    program.Start();
    EXPECT_EQ(answers.Seen(), std::vector<std::string>{"window:TfmAbout"});
    ExpectMainWindowAsStated(program);
    EXPECT_EQ(Text(program.Window().bind.Find("ScePathlbl")), folder.work);
    CloseAskingFirst(program);
}

}  // namespace
}  // namespace quorvel::win32::test
