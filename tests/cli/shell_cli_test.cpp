// quorvel-cli config and simulators: the program's settings and simulators
// for people who set it up by script. The tool runs from a folder of its
// own, so the settings file beside it is the test's.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.hpp"
#include "run_command.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testkit::RunCommand;
using testkit::ShellQuote;

// Fixture giving each test its own folder, named after the test, with a private copy of the CLI
// under prog/ and an empty config home under xdg/. The settings file Quorvel.ini is then read and
// written beside that copy, so no test touches another's settings.
class ShellCli : public ::testing::Test {
protected:
    fs::path dir;
    std::string cli;
    void SetUp() override {
        // remove_all comes before create_directories so that leftovers from an earlier run of the
        // same test cannot change what config reads.
        dir = fs::temp_directory_path() /
              ("shell_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "prog");
        fs::create_directories(dir / "xdg");
        cli = (dir / "prog" / "quorvel-cli").string();
        // copy_file fails if the target exists; the remove_all above makes the copy always start
        // from an empty prog/ folder.
        fs::copy_file(testkit::CliPath(), cli);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Builds one shell line: XDG_CONFIG_HOME, then any extra NAME=value words from env, then the
    // quoted binary and args. Assignments written before a command apply only to that command. An
    // empty env leaves only a harmless extra space. Args are pasted in unquoted, so callers quote
    // values with spaces themselves.
    testkit::CommandResult Run(const std::string& args, const std::string& env = "") {
        return RunCommand("XDG_CONFIG_HOME=" + ShellQuote((dir / "xdg").string()) + " " + env + " " +
                          ShellQuote(cli) + " " + args);
    }
    std::string Ini() const { return (dir / "prog" / "Quorvel.ini").string(); }
};

TEST_F(ShellCli, ConfigWritesAndReadsTheSettingsFileByteExact) {
    // With no settings file yet, config still exits 0 and reports every value as an empty string
    // next to the settings file path.
    auto none = Run("config --json");
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "{\"settingsFile\": \"" + Ini() +
                            "\", \"assemblerDir\": \"\", \"sourceDir\": \"\", \"editorPath\": \"\"}\n");

    // The quotes keep "my src" as one value through the shell. The assembler folder is given
    // without a trailing slash and comes back with one, so /opt/scasm is stored as /opt/scasm/.
    auto set = Run("config --assembler-dir /opt/scasm --source-dir '/home/me/my src/' --editor /bin/sh --json");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The settings file holds only the two folders, as four CRLF-ended lines, each section header
    // followed by its value. The editor is not written there.
    EXPECT_EQ(ReadTextFile(Ini()), "[Assembler]\r\n/opt/scasm/\r\n[SourcePath]\r\n/home/me/my src/\r\n");
    EXPECT_EQ(set.out, "{\"settingsFile\": \"" + Ini() +
                           "\", \"assemblerDir\": \"/opt/scasm/\", \"sourceDir\": \"/home/me/my src/\", "
                           "\"editorPath\": \"/bin/sh\"}\n");
    // The editor goes to a separate store under the config home, with LF line endings. find is
    // used so that other content in that store does not matter.
    const std::string store = (dir / "xdg" / "Quorvel" / "registry.ini").string();
    EXPECT_NE(ReadTextFile(store).value_or("").find("[SOFTWARE\\KOVA Systems\\Quorvel]\nEditor Path/Name=/bin/sh\n"),
              std::string::npos);

    // A file written by hand is read as the program reads it.
    ASSERT_TRUE(WriteFileAtomically(Ini(), std::string("[Assembler]\nC:\\SCASM\nwhatever\nD:\\Src")));
    auto text = Run("config");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("assemblerDir:  C:\\SCASM/\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("sourceDir:     D:\\Src/\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("editor store:  " + store), std::string::npos) << text.out;

    // The header check is case-sensitive: "[assembler]" makes the whole file invalid, and the
    // plain-text output says so.
    ASSERT_TRUE(WriteFileAtomically(Ini(), std::string("[assembler]\r\n/a/\r\n[SourcePath]\r\n/b/\r\n")));
    EXPECT_NE(Run("config").out.find("(invalid: its first line is not [Assembler]"), std::string::npos);
}

// Each refused call must exit 2 and print exactly the given line on stderr. An empty '' folder
// counts as missing, just as an omitted one does.
TEST_F(ShellCli, ConfigRefusesHalfASetting) {
    struct Case {
        const char* args;
        const char* error;
    } cases[] = {
        {"config --assembler-dir /a", "quorvel-cli: Both folder entries are required\n"},
        {"config --source-dir /b", "quorvel-cli: Both folder entries are required\n"},
        {"config --assembler-dir '' --source-dir /b", "quorvel-cli: Both folder entries are required\n"},
        {"config --editor /no/such/editor", "quorvel-cli: no such editor program: /no/such/editor\n"},
        {"config --editor", "quorvel-cli: option '--editor' needs a value\n"},
        {"config --bogus", "quorvel-cli: unknown option '--bogus'\n"},
    };
    for (const auto& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.err, c.error) << c.args;
    }
    // None of the refused calls may leave a settings file behind, not even the ones that named a
    // valid folder.
    EXPECT_FALSE(fs::exists(Ini()));
    auto help = Run("config --help");
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 only matches at the start, so this checks that the help text begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("usage: quorvel-cli config", 0), 0u);
}

// A prefix with FS2000 in the plain branch and FS2002 in the 32-bit one.
TEST_F(ShellCli, SimulatorsOfAWinePrefixWithTheirLinuxFolders) {
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "drive_c" / "FS2000");
    fs::create_directories(prefix / "drive_c" / "Games" / "FS2002" / "Aircraft");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    // Backslashes are doubled once for C++ and again because the registry file escapes them. The
    // 32-bit entry gives "games\fs2002\" in lower case with a trailing backslash. The expected
    // folder is Games/FS2002/, so the case is matched against the folders that actually exist.
    ASSERT_TRUE(WriteFileAtomically(
        (prefix / "system.reg").string(),
        std::string("WINE REGISTRY Version 2\n\n"
                    "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\7.0] 1\n\"Path\"=\"C:\\\\FS2000\"\n\n"
                    "[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1\n"
                    "\"EXE Path\"=\"C:\\\\games\\\\fs2002\\\\\"\n")));
    auto r = Run("simulators --json", "WINEPREFIX=" + ShellQuote(prefix.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // canonical resolves any symlinks in the temp path, because the CLI reports the resolved
    // drive_c folder.
    const std::string c = fs::canonical(prefix / "drive_c").string();
    // Both simulators are listed with their Aircraft subfolders. "selected": 1 picks the second
    // entry, FS2002, and the launch caption uses that entry's shortName.
    EXPECT_EQ(r.out, "{\"simulators\": [{\"caption\": \"Flight Simulator 2000\", \"shortName\": \"FltSim 2000\", "
                     "\"exeName\": \"FS2000.exe\", \"folder\": \"" +
                         c + "/FS2000/\", \"aircraftFolder\": \"" + c +
                         "/FS2000/Aircraft/\"}, {\"caption\": \"Flight Simulator 2002\", \"shortName\": \"FltSim "
                         "2002\", \"exeName\": \"FS2002.exe\", \"folder\": \"" +
                         c + "/Games/FS2002/\", \"aircraftFolder\": \"" + c +
                         "/Games/FS2002/Aircraft/\"}], \"selected\": 1, \"groupShown\": true, \"launchCaption\": "
                         "\"Launch FltSim 2002\"}\n");

    // An FS98 key without a folder hides the list, as the program does.
    ASSERT_TRUE(WriteFileAtomically(
        (prefix / "system.reg").string(),
        std::string("[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1\n\"Path\"=\"\"\n"
                    "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\7.0] 1\n\"Path\"=\"C:\\\\FS2000\"\n")));
    // When the group is hidden, the exit code is 1, the list is empty, nothing is selected and the
    // caption falls back to the generic one.
    auto hidden = Run("simulators --json", "WINEPREFIX=" + ShellQuote(prefix.string()));
    EXPECT_EQ(hidden.exitCode, 1);
    EXPECT_EQ(hidden.out, "{\"simulators\": [], \"selected\": null, \"groupShown\": false, \"launchCaption\": "
                          "\"Launch Flight Sim\"}\n");

    // A prefix folder that does not exist is not an error: exit 0, the plain-text report and the
    // same generic caption.
    auto none = Run("simulators", "WINEPREFIX=" + ShellQuote((dir / "no prefix").string()));
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "no simulator found\nlaunch button: Launch Flight Sim\n");
}

}  // namespace
}  // namespace quorvel
