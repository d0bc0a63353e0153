// The small windows as a person meets them on Windows: the configuration
// window and the folder picker behind its Browse, the error log (with the
// listing's lines beside it), the about box, "File Exists" and the texture
// folder. Each is driven by messages, its controls read back against the
// form's fields, and its picture saved.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file_io.hpp"
#include "shell/UScaErr.hpp"
#include "shell/Unit2.hpp"
#include "shell/assemblers.hpp"
#include "shell/uAbout.hpp"
#include "shell/uConfig.hpp"
#include "shell/uPickDir.hpp"
#include "shell/uSelDir.hpp"
#include "win32/modal_views.hpp"
#include "win32/win_ports.hpp"
#include "win32/win_text.hpp"
#include "win32_test_support.hpp"

namespace quorvel::win32 {
namespace {

namespace fs = std::filesystem;

// A click that runs after the step that posts it: a step's own loop does
// not answer the windows the click opens.
void PostClick(HWND control) {
    ASSERT_TRUE(test::Shown(control) && test::Enabled(control));
    PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

void PostKey(HWND control, WPARAM key) {
    SetFocus(control);
    PostMessageW(control, WM_KEYDOWN, key, 0);
    PostMessageW(control, WM_KEYUP, key, 0xC0000000);
}

SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

POINT Centre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Closes the window when a step ends early on a failed check, so that the
// test goes on instead of waiting for a person.
struct CloseAfter {
    HWND window;
    ~CloseAfter() {
        if (::testing::Test::HasFatalFailure()) PostMessageW(window, WM_CLOSE, 0, 0);
    }
};

void Shoot(Window& w, const char* name) { EXPECT_TRUE(test::SaveScreenshot(w.Handle(), name)) << name; }

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(NativePath(path), std::ios::binary);
    out << text;
}

struct OpenedHelp : HelpPort {
    std::vector<std::string> asked;
    void ShowContents(const std::string& file) override { asked.push_back(file); }
    void ShowTopic(const std::string& file, int context) override {
        asked.push_back(file + "#" + std::to_string(context));
    }
};

class SmallWindows : public ::testing::Test {
protected:
    NativeDialogUi dialogs;
    WinShellUi ui{dialogs, NativeModalViews()};
    OpenedHelp help;
};

TEST_F(SmallWindows, ConfigurationSavesBothFoldersAndBrowsesWithThePickerOverIt) {
    const std::string dir = test::ScratchFolder("config");
    CreateDirectoryW(ToWide(dir + "asm").c_str(), nullptr);
    ShellSettings settings;
    settings.settingsFileToSave = dir + "Quorvel.ini";
    TfrmConfig form(settings, ui, help, dir + "Quorvel.hlp");
    form.PlaceOver(100, 100, 700);
    form.AsmDir.text = dir;
    POINT configCentre{}, pickerCentre{};
    std::string pickerFolder;
    test::Answers answers;
    answers.Window("TfrmConfig", [&](Window& w) {
        CloseAfter guard{w.Handle()};
        EXPECT_EQ(test::Text(w.Handle()), "Quorvel Default Directories");
        EXPECT_EQ(ClientSize(w.Handle()).cx, w.bind.Scale(347));
        EXPECT_EQ(ClientSize(w.Handle()).cy, w.bind.Scale(197));
        EXPECT_EQ(test::Text(w.bind.Find("bxSCASM")), "SCASM.EXE Directory");
        EXPECT_EQ(test::Text(w.bind.Find("AsmDir")), dir);
        EXPECT_EQ(test::Text(w.bind.Find("btnSaveCfg")), "Save Configuration");
        // The hints: both groups, the source field and the save button.
        HWND tips = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
        for (; tips && GetWindow(tips, GW_OWNER) != w.Handle();)
            tips = FindWindowExW(nullptr, tips, TOOLTIPS_CLASSW, nullptr);
        ASSERT_TRUE(tips);
        EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 4);
        Shoot(w, "configuration");
        test::Type(w.bind.Find("SourceDir"), "");
        PostClick(w.bind.Find("btnSaveCfg"));
    });
    answers.MessageBox(IDOK);  // "Both folder entries are required"; the window stays
    answers.Window("TfrmConfig", [&](Window& w) {
        // Moved by the user first: the picker follows the window.
        SetWindowPos(w.Handle(), nullptr, 520, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        configCentre = Centre(w.Handle());
        PostClick(w.bind.Find("btnSce"));
    });
    answers.Window("TPickDirectory", [&](Window& w) {
        pickerCentre = Centre(w.Handle());
        test::Type(w.bind.Find("Edit1"), dir + "asm");
        PostClick(w.bind.Find("OkBtn"));
    });
    answers.Window("TfrmConfig", [&](Window& w) {
        pickerFolder = test::Text(w.bind.Find("SourceDir"));
        PostClick(w.bind.Find("btnSaveCfg"));
    });
    answers.MessageBox(IDOK);  // "Configuration Saved"
    ui.ShowModal(form);
    EXPECT_TRUE(answers.Done());
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_EQ(answers.Boxes()[0].text, kBothFoldersRequired);
    EXPECT_EQ(answers.Boxes()[1].text, kConfigurationSaved);
    EXPECT_EQ(pickerFolder, dir + "asm\\");
    EXPECT_EQ(form.modalResult, ModalResult::Ok);
    EXPECT_EQ(settings.sourceDir, dir + "asm\\");
    EXPECT_EQ(ReadTextFile(dir + "Quorvel.ini").value_or(""),
              "[Assembler]\r\n" + dir + "\r\n[SourcePath]\r\n" + dir + "asm\\\r\n");
    // The picker opened centred over the window that called it, where it
    // stood then (the form counts its frame, the window its client area: a
    // border's difference).
    EXPECT_LE(std::abs(pickerCentre.x - configCentre.x), 16);
    EXPECT_LE(std::abs(pickerCentre.y - configCentre.y), 16);
}

TEST_F(SmallWindows, FolderPickerMovesOnReturnAndGivesWhatWasTyped) {
    const std::string dir = test::ScratchFolder("picker");
    CreateDirectoryW(ToWide(dir + "models").c_str(), nullptr);
    CreateDirectoryW(ToWide(dir + "models\\Cub").c_str(), nullptr);
    const std::string typed = dir + "not there yet";
    test::Answers answers;
    answers.Window("TPickDirectory", [&](Window& w) {
        EXPECT_EQ(test::Text(w.Handle()), "Pick Directory Dialog");
        // Return on a folder that exists moves the tree and keeps the picker.
        test::Type(w.bind.Find("Edit1"), dir + "models");
        PostKey(w.bind.Find("Edit1"), VK_RETURN);
    });
    answers.Window("TPickDirectory", [&](Window& w) {
        CloseAfter guard{w.Handle()};
        HWND tree = w.bind.Find("DirectoryListBox1");
        const int lines = static_cast<int>(SendMessageW(tree, LB_GETCOUNT, 0, 0));
        ASSERT_GE(lines, 2);
        wchar_t last[MAX_PATH] = {};
        SendMessageW(tree, LB_GETTEXT, lines - 1, reinterpret_cast<LPARAM>(last));
        EXPECT_EQ(FromWide(last), "Cub");  // the subfolder under the current one
        SendMessageW(tree, LB_GETTEXT, SendMessageW(tree, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(last));
        EXPECT_EQ(FromWide(last), "models");
        Shoot(w, "pick_directory");
        // A double click on the subfolder moves there; the text follows.
        RECT line{};
        SendMessageW(tree, LB_GETITEMRECT, lines - 1, reinterpret_cast<LPARAM>(&line));
        SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(line.left + 30, (line.top + line.bottom) / 2));
        EXPECT_EQ(test::Text(w.bind.Find("Edit1")), dir + "models\\Cub");
        test::Type(w.bind.Find("Edit1"), typed);
        PostClick(w.bind.Find("OkBtn"));
    });
    PickDirectoryDialog picker(ui, help, "Quorvel.hlp");
    picker.resultPath = dir;
    EXPECT_TRUE(picker.Execute());
    EXPECT_EQ(picker.resultPath, typed);

    // Escape cancels; the caller's folder stays; Help asks for the contents.
    answers.Window("TPickDirectory", [&](Window& w) {
        test::Click(w.bind.Find("HelpBtn"));
        PostKey(w.bind.Find("Edit1"), VK_ESCAPE);
    });
    PickDirectoryDialog cancelled(ui, help, "Quorvel.hlp");
    cancelled.resultPath = "kept";
    EXPECT_FALSE(cancelled.Execute());
    EXPECT_EQ(cancelled.resultPath, "kept");
    EXPECT_EQ(help.asked, (std::vector<std::string>{"Quorvel.hlp"}));
}

// A listing whose third line the assembler refuses, and its log.
struct FailedAssembly {
    std::string dir = test::ScratchFolder("errorlog");
    std::string listing = dir + "plane.scx";
    FailedAssembly(int extraLines) {
        WriteText(listing, "; a listing\r\nArea( R )\r\n  bogus( 1 )\r\nEndA\r\n");
        // As the assembler writes it: the preprocessed file's first line is
        // the listing's third.
        std::string log = "Error in Line 1 -  bogus(   Unknown Command\r\nAssembly Failed on 1st Pass  1 error(s)\r\n";
        for (int i = 0; i < extraLines; ++i) log += "note " + std::to_string(i) + "\r\n";
        WriteText(dir + "AsmErr.log", log);
    }
};

TEST_F(SmallWindows, ErrorLogTracesItsErrorsAndOpensTheListingThere) {
    FailedAssembly assembly(40);
    TFmScaErr form;
    form.designatedAssembler = kTolvaneItem;
    form.sourceFolder = assembly.dir;
    form.sourcePath = assembly.listing;
    std::vector<std::string> edited;
    form.editFile = [&](const std::string& path) { edited.push_back(path); };
    test::Answers answers;
    answers.Window("TFmScaErr", [&](Window& w) {
        CloseAfter guard{w.Handle()};
        EXPECT_EQ(test::Text(w.Handle()), "Compiler Error Log");
        EXPECT_EQ(ClientSize(w.Handle()).cx, w.bind.Scale(TFmScaErr::kTracedWidth));
        HWND log = w.bind.Find("RichEdit1"), where = w.bind.Find("memSource");
        EXPECT_EQ(test::Text(log).substr(0, 24), "Error in Line 1 -  bogus");
        EXPECT_TRUE(test::Shown(where));
        EXPECT_EQ(test::Text(where).substr(0, 16), "plane.scx: 3\r\n\r\n");
        EXPECT_FALSE(test::Enabled(w.bind.Find("BitBtn1")));  // no mark of a clean assembly
        Shoot(w, "error_log_traced");
        // The two scroll as one.
        SendMessageW(log, WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_GT(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        EXPECT_EQ(SendMessageW(where, EM_GETFIRSTVISIBLELINE, 0, 0), SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0));
        SendMessageW(where, WM_VSCROLL, SB_TOP, 0);
        EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        // A double click on the error's line, in either column, opens the
        // listing; on a line that names none, nothing.
        for (HWND text : {log, where}) {
            for (int line : {0, 1}) {
                const auto first = SendMessageW(text, EM_LINEINDEX, line, 0);
                const auto at = static_cast<DWORD>(SendMessageW(text, EM_POSFROMCHAR, first, 0));
                SendMessageW(text, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(LOWORD(at) + 2, HIWORD(at) + 2));
            }
        }
        // Return cannot accept a log without the mark; Escape aborts.
        PostKey(log, VK_RETURN);
        PostKey(log, VK_ESCAPE);
    });
    ui.ShowModal(form);
    EXPECT_EQ(form.modalResult, ModalResult::Abort);
    EXPECT_EQ(edited, (std::vector<std::string>{assembly.listing, assembly.listing}));
}

TEST_F(SmallWindows, ErrorLogOfACleanAssemblyIsAcceptedWithReturn) {
    const std::string dir = test::ScratchFolder("cleanlog");
    WriteText(dir + "AsmErr.log", "Tolvane\r\nAssembled OK\r\n");
    TFmScaErr form;
    form.designatedAssembler = kTolvaneItem;
    form.sourceFolder = dir;
    test::Answers answers;
    answers.Window("TFmScaErr", [&](Window& w) {
        EXPECT_EQ(ClientSize(w.Handle()).cx, w.bind.Scale(TFmScaErr::kLogOnlyWidth));
        EXPECT_FALSE(test::Shown(w.bind.Find("memSource")));
        EXPECT_TRUE(test::Enabled(w.bind.Find("BitBtn1")));
        EXPECT_EQ(test::Text(w.bind.Find("RichEdit1")), "Tolvane\r\nAssembled OK");
        Shoot(w, "error_log");
        PostKey(w.bind.Find("RichEdit1"), VK_RETURN);  // the focus in the log
    });
    ui.ShowModal(form);
    EXPECT_EQ(form.modalResult, ModalResult::Ok);
}

TEST_F(SmallWindows, AboutBoxOffersOkOnlyOnceItsTimerFired) {
    TfmAbout form;
    form.PlaceOver(100, 100, 700);
    form.Timer1.interval = 500;
    bool closedEarly = false;
    test::Answers answers;
    answers.Window("TfmAbout", [&](Window& w) {
        EXPECT_EQ(test::Text(w.Handle()), "About Quorvel");
        EXPECT_EQ(ClientSize(w.Handle()).cx, w.bind.Scale(480));
        EXPECT_EQ(ClientSize(w.Handle()).cy, w.bind.Scale(360));
        EXPECT_EQ(test::Text(w.bind.Find("Label1")), "Version 3.04");
        // The artwork's picture at its size.
        BITMAP art{};
        auto artwork = reinterpret_cast<HBITMAP>(SendMessageW(w.bind.Find("Image1"), STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_TRUE(artwork && GetObjectW(artwork, sizeof art, &art));
        EXPECT_EQ(art.bmWidth, w.bind.Scale(477));
        EXPECT_EQ(art.bmHeight, w.bind.Scale(283));
        // No close box; Return, Escape and Alt+F4 do nothing while OK is hidden.
        EXPECT_FALSE(GetWindowLongPtrW(w.Handle(), GWL_STYLE) & WS_SYSMENU);
        EXPECT_FALSE(test::Shown(w.bind.Find("OkBtn")));
        PostKey(w.Handle(), VK_RETURN);
        PostKey(w.Handle(), VK_ESCAPE);
        PostMessageW(w.Handle(), WM_CLOSE, 0, 0);
    });
    answers.Window("TfmAbout", [&](Window& w) {
        closedEarly = form.Closed();
        CloseAfter guard{w.Handle()};  // the box takes it once OK is there
        ASSERT_TRUE(PumpUntil([&] { return test::Shown(w.bind.Find("OkBtn")); }, 5000));
        Shoot(w, "about");
        PostClick(w.bind.Find("OkBtn"));
    });
    ui.ShowModal(form);
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(form.modalResult, ModalResult::Ok);
}

TEST_F(SmallWindows, FileExistsGivesEachButtonsResult) {
    struct Case {
        const char* press;  // a button's name, or "Escape", or "Close"
        ModalResult result;
    } cases[] = {
        {"BitBtn1", ModalResult::Yes}, {"BitBtn2", ModalResult::No}, {"BitBtn3", ModalResult::Cancel},
        {"Escape", ModalResult::Cancel}, {"Close", ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        TForm2 form;
        form.PlaceOver(100, 100);
        test::Answers answers;
        answers.Window("TForm2", [&](Window& w) {
            EXPECT_EQ(test::Text(w.Handle()), "File Exists");
            EXPECT_EQ(ClientSize(w.Handle()).cx, w.bind.Scale(441));
            EXPECT_EQ(ClientSize(w.Handle()).cy, w.bind.Scale(116));
            EXPECT_EQ(test::Text(w.bind.Find("Label1")), kFileExistsText);
            EXPECT_EQ(test::Text(w.bind.Find("BitBtn2")), "Use Existing File unchanged");
            if (c.result == ModalResult::Yes) Shoot(w, "file_exists");
            const std::string press = c.press;
            if (press == "Escape") PostKey(w.bind.Find("BitBtn1"), VK_ESCAPE);
            else if (press == "Close") PostMessageW(w.Handle(), WM_CLOSE, 0, 0);
            else PostClick(w.bind.Find(press));
        });
        ui.ShowModal(form);
        EXPECT_EQ(form.modalResult, c.result) << c.press;
    }
}

TEST_F(SmallWindows, TextureFolderListsTheTexturesOfTheFolderChosen) {
    const std::string dir = test::ScratchFolder("textures");
    CreateDirectoryW(ToWide(dir + "texture").c_str(), nullptr);
    for (const char* name : {"texture\\wing.bmp", "texture\\fuselage.PAF", "texture\\notes.txt", "top.bmp"})
        WriteText(dir + name, "BM");
    TSelDir form;
    FileDialogRequest request;
    request.title = "A/c Texture Files are in";
    request.initialDir = dir.substr(0, dir.size() - 1);
    std::vector<std::string> first, second;
    test::Answers answers;
    answers.Window("TSelDir", [&](Window& w) {
        CloseAfter guard{w.Handle()};

        EXPECT_EQ(test::Text(w.Handle()), "A/c Texture Files are in");
        EXPECT_EQ(test::Text(w.bind.Find("lblFiles")), "Existing Textures in Folder");
        EXPECT_GT(SendMessageW(w.bind.Find("cbDrive"), CB_GETCOUNT, 0, 0), 0);
        EXPECT_GE(SendMessageW(w.bind.Find("cbDrive"), CB_GETCURSEL, 0, 0), 0);
        HWND files = w.bind.Find("lbFile");
        auto items = [files] {
            std::vector<std::string> shown;
            for (int i = 0; i < SendMessageW(files, LB_GETCOUNT, 0, 0); ++i) {
                wchar_t text[MAX_PATH] = {};
                SendMessageW(files, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                shown.push_back(FromWide(text));
            }
            return shown;
        };
        first = items();
        // Return on the subfolder's line opens it.
        HWND tree = w.bind.Find("lbDir");
        SendMessageW(tree, LB_SETCURSEL, SendMessageW(tree, LB_GETCOUNT, 0, 0) - 1, 0);
        SetFocus(tree);
        SendMessageW(tree, WM_KEYDOWN, VK_RETURN, 0);
        second = items();
        Shoot(w, "texture_folder");
        PostClick(w.bind.Find("BitBtn1"));
    });
    auto chosen = AskTextureFolder(form, ui, request, 100, 100);
    EXPECT_EQ(first, (std::vector<std::string>{"top.bmp"}));
    EXPECT_EQ(second, (std::vector<std::string>{"fuselage.PAF", "wing.bmp"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, dir + "texture");
}

}  // namespace
}  // namespace quorvel::win32
