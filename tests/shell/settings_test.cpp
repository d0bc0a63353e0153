// The settings file "Quorvel.ini", where it lives, the store of the editor
// value where the system has no registry, and the configuration window.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "scripted_shell.hpp"
#include "shell/settings.hpp"
#include "shell/system_ports.hpp"
#include "shell/uConfig.hpp"
#include "shell/uPickDir.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
// The platform's separator as a one-character string, so the expected folders match on any system.
const std::string S(1, PathSeparator());

TEST(SettingsFile, ReadAsItsFourLinesSay) {
    struct Case {
        const char* what;
        std::string text;
        SettingsFileContent::Status status;
        std::string assemblerDir, sourceDir;
    } cases[] = {
        {"written", "[Assembler]\r\n" + S + "scasm" + S + "\r\n[SourcePath]\r\n" + S + "src" + S + "\r\n",
         SettingsFileContent::Status::Read, S + "scasm" + S, S + "src" + S},
        {"no separators", "[Assembler]\r\nC:\\A\r\nanything at all\r\nD:\\S\r\nmore\r\n",
         SettingsFileContent::Status::Read, "C:\\A" + S, "D:\\S" + S},
        {"empty lines", "[Assembler]\r\n\r\n\r\n\r\n", SettingsFileContent::Status::Read, S, S},
        {"missing lines", "[Assembler]\r\n/a/", SettingsFileContent::Status::Read, "/a/", S},
        {"LF only", "[Assembler]\n/a/\n\n/b/\n", SettingsFileContent::Status::Read, "/a/", "/b/"},
        {"lower case", "[assembler]\r\n/a/\r\n[SourcePath]\r\n/b/\r\n", SettingsFileContent::Status::Invalid, "",
         ""},
        {"trailing blank", "[Assembler] \r\n/a/\r\n", SettingsFileContent::Status::Invalid, "", ""},
        {"empty file", "", SettingsFileContent::Status::Invalid, "", ""},
    };
    for (const auto& c : cases) {
        SettingsFileContent got = ParseSettingsText(c.text);
        EXPECT_EQ(got.status, c.status) << c.what;
        EXPECT_EQ(got.assemblerDir, c.assemblerDir) << c.what;
        EXPECT_EQ(got.sourceDir, c.sourceDir) << c.what;
    }
}

// A folder is cut to 255 characters and ends in the separator: one is added
// to the characters kept, never put in place of the last one.
TEST(SettingsFile, FoldersAreCutTo255CharactersAndEndInTheSeparator) {
    // 300 characters are cut to 255 and then get S, making 256. 254 characters plus S is already
    // 255 and stays as it is. 250 plus "SCASM" is 255 without a separator, so S is added, again
    // making 256. An empty folder becomes S alone.
    const std::string longFolder(300, 'a');
    std::string held = FolderSetting(longFolder);
    EXPECT_EQ(held, std::string(255, 'a') + S);
    EXPECT_EQ(FolderSetting(std::string(254, 'a') + S), std::string(254, 'a') + S);
    EXPECT_EQ(FolderSetting(std::string(250, 'a') + "SCASM"), std::string(250, 'a') + "SCASM" + S);
    EXPECT_EQ(FolderSetting(""), S);
    SettingsFileContent read = ParseSettingsText("[Assembler]\r\n" + longFolder + "\r\n\r\n" + longFolder);
    EXPECT_EQ(read.assemblerDir, held);
}

// Only the four lines of the settings file are read, and of each no more
// than a folder holds: a file with a huge tail, or a huge line, reads as
// its start does.
TEST(SettingsFile, OnlyTheStartOfTheFileIsRead) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_settings_start";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "Quorvel.ini").string();
    const std::string start = "[Assembler]\r\n/a/\r\n[SourcePath]\r\n/b/\r\n";
    // 4 << 20 is 4 MiB of 'x' after the four lines. The read must still succeed with the folders
    // from the start of the file.
    ASSERT_TRUE(WriteFileAtomically(path, start + std::string(4 << 20, 'x')));
    SettingsFileContent read = ReadSettingsFile(path);
    EXPECT_EQ(read.status, SettingsFileContent::Status::Read);
    EXPECT_EQ(read.assemblerDir, "/a/");
    EXPECT_EQ(read.sourceDir, "/b/");
    ASSERT_TRUE(WriteFileAtomically(path, "[Assembler]\r\n" + std::string(4 << 20, 'c') + "\r\n[SourcePath]\r\n/b/\r\n"));
    read = ReadSettingsFile(path);
    EXPECT_EQ(read.assemblerDir, std::string(255, 'c') + S);
    EXPECT_EQ(read.sourceDir, "/b/");
    fs::remove_all(dir);
}

// A save writes exactly four CRLF-ended lines, adding the separator to each folder. Reading that
// file back gives the same folders.
TEST(SettingsFile, WrittenWholeAndByteExact) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_settings_file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "Quorvel.ini").string();
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(path, S + "SCASM", S + "Src", error)) << error;
    EXPECT_EQ(ReadTextFile(path), "[Assembler]\r\n" + S + "SCASM" + S + "\r\n[SourcePath]\r\n" + S + "Src" + S + "\r\n");
    SettingsFileContent back = ReadSettingsFile(path);
    EXPECT_EQ(back.assemblerDir, S + "SCASM" + S);
    EXPECT_EQ(back.sourceDir, S + "Src" + S);

    // A place that cannot take the file: an error with the system's words,
    // and nothing else changed.
    fs::create_directories(dir / "taken.ini");
    // A directory named taken.ini stands where the file should be, so the save must fail.
    EXPECT_FALSE(SaveSettingsFile((dir / "taken.ini").string(), "/a", "/b", error));
    // The reason is the writer's own, not what the cleanup left behind.
    std::string reason;
    // Writing straight to the same place gives the writer's own reason. SaveSettingsFile's error
    // must be the lead text, the path, ": " and then exactly that reason.
    ASSERT_FALSE(WriteFileAtomically((dir / "taken.ini").string(), std::string("x"), &reason));
    EXPECT_EQ(error, "Cannot save the settings file " + (dir / "taken.ini").string() + ": " + reason);
    // A file where its folder would be: the folder's reason.
    const std::string underFile = (dir / "Quorvel.ini" / "sub" / "Quorvel.ini").string();
    EXPECT_FALSE(SaveSettingsFile(underFile, "/a", "/b", error));
    const std::string lead = "Cannot save the settings file " + underFile + ": ";
    EXPECT_EQ(error.rfind(lead, 0), 0u) << error;
    EXPECT_GT(error.size(), lead.size()) << error;
    // The failed saves left the blocking directory in place.
    EXPECT_TRUE(fs::is_directory(dir / "taken.ini"));
    fs::remove_all(dir);
}

// When the program folder can be written, both reading and saving use it. When it cannot, saving
// always goes to the user folder. Reading uses the user's file if one exists, then a file beside
// the program, and otherwise the user folder.
TEST(SettingsFile, ItsPlaceFollowsWhetherTheProgramFolderCanBeWritten) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_settings_place";
    fs::remove_all(dir);
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "user");
    const std::string prog = (dir / "prog").string() + S, user = (dir / "user").string() + S;
    auto place = PlaceSettingsFile(prog, user, true);
    EXPECT_EQ(place.readPath, prog + "Quorvel.ini");
    EXPECT_EQ(place.savePath, prog + "Quorvel.ini");
    // Not writable, nothing anywhere: the user's file.
    place = PlaceSettingsFile(prog, user, false);
    EXPECT_EQ(place.readPath, user + "Quorvel.ini");
    EXPECT_EQ(place.savePath, user + "Quorvel.ini");
    // Not writable, a file beside the program only: read there, saved for the user.
    ASSERT_TRUE(WriteFileAtomically(prog + "Quorvel.ini", std::string("[Assembler]\r\n")));
    place = PlaceSettingsFile(prog, user, false);
    EXPECT_EQ(place.readPath, prog + "Quorvel.ini");
    EXPECT_EQ(place.savePath, user + "Quorvel.ini");
    ASSERT_TRUE(WriteFileAtomically(user + "Quorvel.ini", std::string("[Assembler]\r\n")));
    // With both files present and the program folder not writable, the user's file is the one
    // read.
    EXPECT_EQ(PlaceSettingsFile(prog, user, false).readPath, user + "Quorvel.ini");
    fs::remove_all(dir);
}

// The store is an ini-style file at the given path, and its folders are made on the first
// CreateKey. A missing value reads as Missing, even after its key is made. A later write replaces
// the value. Each key becomes a section and each value a "name=text" line, under a leading comment
// line.
TEST(FileSettingsStore, KeepsValuesUnderKeysAsTheRegistryDoes) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_file_store";
    fs::remove_all(dir);
    const std::string path = (dir / "Quorvel" / "registry.ini").string();
    FileSettingsStore store(path);
    EXPECT_EQ(store.ReadString(kEditorKey, kEditorValueName).status, StoreStatus::Missing);
    ASSERT_TRUE(store.CreateKey(kEditorKey));  // makes its folder too
    EXPECT_EQ(store.ReadString(kEditorKey, kEditorValueName).status, StoreStatus::Missing);
    ASSERT_TRUE(store.WriteString(kEditorKey, kEditorValueName, "/usr/bin/vi"));
    ASSERT_TRUE(store.WriteString("SOFTWARE\\Other", "x", "1"));
    ASSERT_TRUE(store.WriteString(kEditorKey, kEditorValueName, "/usr/bin/emacs = editor"));
    // Names of keys and values are compared without regard to case.
    StoreValue v = store.ReadString("software\\kova systems\\QUORVEL", "editor path/name");
    EXPECT_EQ(v.status, StoreStatus::Found);
    // The value's own " = " comes back whole. Only the first '=' on the line separates the name
    // from the text.
    EXPECT_EQ(v.text, "/usr/bin/emacs = editor");
    EXPECT_EQ(store.ReadString("SOFTWARE\\Other", "X").text, "1");
    EXPECT_EQ(ReadTextFile(path).value_or(""),
              "; Quorvel: what the registry holds for it on Windows\n[SOFTWARE\\KOVA Systems\\Quorvel]\n"
              "Editor Path/Name=/usr/bin/emacs = editor\n[SOFTWARE\\Other]\nx=1\n");
    // A value is one line.
    EXPECT_FALSE(store.WriteString(kEditorKey, kEditorValueName, "a\nb"));
    // The refused write left the earlier value untouched.
    EXPECT_EQ(store.ReadString(kEditorKey, kEditorValueName).text, "/usr/bin/emacs = editor");
    fs::remove_all(dir);
}

// Each test gets its own folder, named after the test, with the settings file to save inside it.
// TearDown removes the folder.
class ConfigurationWindow : public ::testing::Test {
protected:
    fs::path dir;
    ShellSettings settings;
    ScriptedShellUi ui;
    RecordingHelp help;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("quorvel_config_window_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings.settingsFileToSave = (dir / "Quorvel.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

// With one folder empty, Save shows the message, keeps the window open and writes nothing. With
// both filled, the window closes with Ok. It then confirms the save, stores the folders with a
// separator added where one is missing, and writes the four-line file.
TEST_F(ConfigurationWindow, SavesBothFoldersOrNothing) {
    TfrmConfig w(settings, ui, help, "help");
    w.FormShow();
    w.AsmDir.text = "/opt/scasm";
    w.btnSaveCfgClick();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Both folder entries are required"});
    EXPECT_FALSE(w.Closed());
    EXPECT_FALSE(FileExists(settings.settingsFileToSave));

    w.SourceDir.text = "/home/me/src/";
    w.btnSaveCfgClick();
    EXPECT_EQ(w.modalResult, ModalResult::Ok);
    EXPECT_EQ(ui.Texts().back(), "Configuration Saved");
    EXPECT_EQ(settings.assemblerDir, "/opt/scasm" + S);
    EXPECT_EQ(settings.sourceDir, "/home/me/src/");
    EXPECT_EQ(ReadTextFile(settings.settingsFileToSave),
              "[Assembler]\r\n/opt/scasm" + S + "\r\n[SourcePath]\r\n/home/me/src/\r\n");
}

// A directory at the file's path makes the save fail. One Error message naming the path is shown,
// the window stays open, and the folder held in settings is unchanged.
TEST_F(ConfigurationWindow, AFileThatCannotBeWrittenKeepsTheWindowAndTheFolders) {
    settings.assemblerDir = "/old/";
    fs::create_directories(settings.settingsFileToSave);  // a folder where the file should go
    TfrmConfig w(settings, ui, help, "help");
    w.FormShow();
    w.AsmDir.text = "/a";
    w.SourceDir.text = "/b";
    w.btnSaveCfgClick();
    EXPECT_FALSE(w.Closed());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_NE(ui.messages[0].text.find(settings.settingsFileToSave), std::string::npos);
    EXPECT_EQ(settings.assemblerDir, "/old/");
}

TEST_F(ConfigurationWindow, BrowseTakesThePickedFolderOrKeepsTheText) {
    fs::create_directories(dir / "picked");
    TfrmConfig w(settings, ui, help, "/prog/Quorvel.hlp");
    w.FormShow();
    w.AsmDir.text = dir.string();
    w.left = 300;
    w.top = 200;
    std::string treeAt;
    ui.onPickDirectory = [&](TPickDirectory& p) {
        // Centred over the configuration window that asked for it.
        EXPECT_EQ(p.left, 300 + 351 / 2 - 320 / 2);
        EXPECT_EQ(p.top, 200 + w.height / 2 - 340 / 2);
        // The tree opens at the field's text, and the picker's edit box shows that same folder.
        treeAt = p.DirectoryListBox1.folder;
        EXPECT_EQ(p.Edit1.text, treeAt);
        p.DirectoryListBox1Change((dir / "picked").string());
        p.OkBtnClick();
    };
    w.btnAsmClick();
    EXPECT_EQ(treeAt, dir.string());  // the tree starts at the field's folder
    EXPECT_EQ(w.AsmDir.text, (dir / "picked").string() + S);

    // Cancel keeps the typed text, but the field still ends up with the separator added.
    ui.onPickDirectory = [](TPickDirectory& p) { p.CancelBtnClick(); };
    w.SourceDir.text = "typed";
    w.btnSceClick();
    EXPECT_EQ(w.SourceDir.text, "typed" + S);

    // Typed and confirmed without Enter: exactly the typed text.
    ui.onPickDirectory = [](TPickDirectory& p) {
        p.Edit1.text = "/no/such/folder";
        p.HelpBtnClick();
        p.OkBtnClick();
    };
    w.btnSceClick();
    EXPECT_EQ(w.SourceDir.text, "/no/such/folder" + S);
    EXPECT_EQ(help.calls, std::vector<std::string>{"contents /prog/Quorvel.hlp"});
}

// Enter moves the tree only when the typed folder exists. Otherwise the tree stays where it was
// and the typed text is kept. FormShow lists the subfolders of the tree's current folder, which
// here is just "sub".
TEST_F(ConfigurationWindow, EnterMovesThePickersTreeOnlyToAFolderThatExists) {
    fs::create_directories(dir / "sub");
    TPickDirectory p(help, "h");
    p.DirectoryListBox1.MoveTo(dir.string());
    p.FormShow();
    EXPECT_EQ(p.DirectoryListBox1.subfolders, std::vector<std::string>{"sub"});
    p.Edit1.text = (dir / "sub").string();
    p.Edit1KeyEnter();
    EXPECT_EQ(p.DirectoryListBox1.folder, (dir / "sub").string());
    p.Edit1.text = (dir / "none").string();
    p.Edit1KeyEnter();
    EXPECT_EQ(p.DirectoryListBox1.folder, (dir / "sub").string());
    EXPECT_EQ(p.Edit1.text, (dir / "none").string());
    p.CancelBtnClick();
    EXPECT_EQ(p.modalResult, ModalResult::Cancel);
}

}  // namespace
}  // namespace quorvel
