// The main window's menus and keys, and what the Windows ports make of the
// shell's requests: the common dialogs' filters, the message boxes' icons
// and buttons, the help book's address, paths the code page cannot spell.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "program_fixture.hpp"
#include "win32/win_text.hpp"

namespace quorvel::win32::test {
namespace {

using namespace std::string_literals;

TEST(Ports, CommonDialogFiltersAreZeroSeparatedPairs) {
    struct Case {
        const char* filter;
        std::wstring expected;
    } cases[] = {
        {"Aircraft Model Files (*.mdl)|*.mdl|Program Files (*.exe)|*.exe",
         L"Aircraft Model Files (*.mdl)\0*.mdl\0Program Files (*.exe)\0*.exe\0\0"s},
        // The blanks around a pattern go; a list of patterns stays one entry.
        {"Scenery Source Files (*.sc?) |*.sc?|Textures|*.?af;*.r8",
         L"Scenery Source Files (*.sc?)\0*.sc?\0Textures\0*.?af;*.r8\0\0"s},
        {"", L"\0"s},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonDialogFilter(c.filter), c.expected) << c.filter;
}

TEST(Ports, MessageBoxesTakeTheKindsIconAndButtons) {
    struct Case {
        MessageKind kind;
        MessageButtons buttons;
        UINT icon, set;
    } cases[] = {
        {MessageKind::Error, MessageButtons::Ok, MB_ICONERROR, MB_OK},
        {MessageKind::Warning, MessageButtons::YesNo, MB_ICONWARNING, MB_YESNO},
        {MessageKind::Information, MessageButtons::Ok, MB_ICONINFORMATION, MB_OK},
        {MessageKind::Confirmation, MessageButtons::YesNoCancel, MB_ICONQUESTION, MB_YESNOCANCEL},
    };
    for (const Case& c : cases) {
        MessageRequest box{c.kind, kApplicationTitle, "text", c.buttons, {}, {}};
        EXPECT_EQ(MessageBoxStyle(box) & MB_ICONMASK, c.icon);
        EXPECT_EQ(MessageBoxStyle(box) & MB_TYPEMASK, c.set);
    }
    // A box that could not be shown answers as its way out does.
    EXPECT_EQ(AnswerOf(0, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(AnswerOf(0, MessageButtons::YesNoCancel), MessageAnswer::Cancel);
    EXPECT_EQ(AnswerOf(IDYES, MessageButtons::YesNo), MessageAnswer::Yes);
}

TEST(Ports, HelpBooksOpenAtTheTopicsAnchor) {
    EXPECT_EQ(FileUrl(L"C:\\Program Files\\Quorvel\\Quorvel.html", "topic630"),
              L"file:///C:/Program%20Files/Quorvel/Quorvel.html#topic630");
    // Beyond ASCII: the UTF-8 bytes, percent-encoded; a "#" in a folder's
    // name is no anchor.
    EXPECT_EQ(FileUrl(L"Z:\\Mod\u00e8le #1\\Quorvel.html", "top"), L"file:///Z:/Mod%C3%A8le%20%231/Quorvel.html#top");
}

TEST(Ports, APathTheCodePageCannotSpellIsRefusedNotMangled) {
    std::string text;
    EXPECT_TRUE(PathFromWide(L"C:\\plain\\model.mdl", text));
    EXPECT_EQ(text, "C:\\plain\\model.mdl");
    // No short name to fall back on (the file does not exist): refused,
    // never "C:\\?????.mdl", which could name another file.
    EXPECT_FALSE(PathFromWide(L"C:\\no such folder\\\u6a21\u578b\u0416.mdl", text));
}

struct ShownProgram {
    ShownProgram() : folder("main_window"), views(answers, folder.work), program(Configured(folder), nullptr, views.Views()) {
        program.Ports().help.open = [this](const std::wstring& url) {
            urls.push_back(url);
            return true;
        };
        program.Start();
    }
    ~ShownProgram() {
        program.Window().onClosed = [] {};
        program.Form().closed = true;
    }
    static ShellEnvironment Configured(const ProgramFolder& f) {
        f.Configure();
        return f.Environment();
    }
    ProgramFolder folder;
    Answers answers;
    StandIns views;
    QuorvelProgram program;
    std::vector<std::wstring> urls;
};

TEST(MainWindow, MenusFollowTheFormsItems) {
    ShownProgram p;
    MainWindowView& view = p.program.Window();
    // Nothing to assemble or update before a model is open: those items are
    // grey and cannot be chosen; the help can.
    for (const char* name : {"Compile1", "Update1", "NewMdl1", "SaveSource"}) {
        EXPECT_TRUE(GetMenuState(view.Menu(), view.MenuId(name), MF_BYCOMMAND) & MF_GRAYED) << name;
        EXPECT_FALSE(view.ChooseMenu(name)) << name;
    }
    ASSERT_TRUE(view.ChooseMenu("Contents1"));
    ASSERT_EQ(p.urls.size(), 1u);
    EXPECT_NE(p.urls[0].find(L"Quorvel.html#top"), std::wstring::npos);
    ASSERT_TRUE(view.ChooseMenu("TolvanedllHelp1"));
    ASSERT_EQ(p.urls.size(), 2u);
    EXPECT_NE(p.urls[1].find(L"Tolvane.html#top"), std::wstring::npos);
    // The standard listing's radio item is the one checked.
    EXPECT_TRUE(GetMenuState(view.Menu(), view.MenuId("SaveSCX"), MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(view.Menu(), view.MenuId("SaveMaster"), MF_BYCOMMAND) & MF_CHECKED);
}

TEST(MainWindow, F1GivesTheHelpTopicOfTheControlWithTheFocus) {
    ShownProgram p;
    MainWindowView& view = p.program.Window();
    SendMessageW(view.Pages(), TCM_SETCURSEL, 1, 0);
    NMHDR header{view.Pages(), 0, TCN_SELCHANGE};
    SendMessageW(view.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    SetFocus(view.bind.Find("rgAsmblr_0"));
    MSG key{GetFocus(), WM_KEYDOWN, VK_F1, 0, 0, {}};
    ASSERT_TRUE(TranslateAcceleratorW(view.Handle(), view.Accelerators(), &key));
    ASSERT_EQ(p.urls.size(), 1u);
    EXPECT_NE(p.urls[0].find(L"Quorvel.html#topic630"), std::wstring::npos);
    SaveScreenshot(view.Handle(), "main_window_source_tab");
}

}  // namespace
}  // namespace quorvel::win32::test
