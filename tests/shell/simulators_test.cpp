// The simulators: what the registry names, how the main window offers them,
// and the registry of a Wine prefix read from a hand-made system.reg.
#include <gtest/gtest.h>

#include "shell/simulators.hpp"
#include "shell/wine_registry.hpp"
#include "shell_fixture.hpp"

namespace quorvel::test {
namespace {

// A registry value that holds a string. The other status, NotString, stands for any other kind of
// value.
RegistryString Str(const std::string& s) { return {RegistryStatus::String, s}; }

// Where each simulator's setup leaves its folder, written out here rather
// than read from the program's table, so that a wrong key or value name
// there is caught.
struct RegistryPlace {
    const char* key;
    const char* value;
};
// Indexed by the row numbers used in Install below.
constexpr RegistryPlace kPlaces[] = {
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1", "Path"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Combat Flight Simulator\\1.00", "Path"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Combat Flight Simulator\\2.0", "EXE Path"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0", "Path"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0", "EXE Path"},
};

// The five simulators, each with a value for its folder.
struct Install {
    int row;  // FS98, CFS, CFS2, FS2000, FS2002
    // Written as given under the row's key and value name.
    RegistryString folder;
};

class Simulators : public MainWindowTest {
protected:
    void Install(std::initializer_list<test::Install> installs) {
        for (const auto& i : installs) registry.keys[kPlaces[i.row].key][kPlaces[i.row].value] = i.folder;
    }
};

// Found simulators are listed in row order, and the last one found is selected and names the
// launch button. Reading stops at a bad value, one that is empty or not a string, and the list is
// then hidden. An empty FS98 folder therefore hides everything, even though FS2000 has a folder. A
// non-string FS2002 value keeps FS2000 listed but hidden, and the launch caption falls back to the
// general one.
TEST_F(Simulators, TheLastFoundIsChosenAndSetsTheFolders) {
    struct Case {
        const char* what;
        std::vector<test::Install> installs;
        std::vector<std::string> items;
        bool shown;
        std::string launch;
    } cases[] = {
        {"all five",
         {{0, Str("C:\\FS98")}, {1, Str("C:\\CFS")}, {2, Str("C:\\CFS2")}, {3, Str("C:\\FS2000")},
          {4, Str("C:\\FS2002\\")}},
         {"Flight Simulator Classic (FS98)", "Combat Flight Simulator", "Combat Flight Simulator 2",
          "Flight Simulator 2000", "Flight Simulator 2002"},
         true,
         "Launch FltSim 2002"},
        {"only CFS2", {{2, Str("D:\\Games\\CFS2")}}, {"Combat Flight Simulator 2"}, true, "Launch Combat FS 2"},
        {"FS98 without a folder", {{0, Str("")}, {3, Str("C:\\FS2000")}}, {}, false, "Launch Flight Sim"},
        {"a number for a folder", {{3, Str("C:\\FS2000")}, {4, {RegistryStatus::NotString, ""}}},
         {"Flight Simulator 2000"}, false, "Launch Flight Sim"},
        {"none", {}, {}, false, "Launch Flight Sim"},
    };
    for (const auto& c : cases) {
        // The registry is cleared and a new window is made for each case, so detection runs
        // afresh.
        registry.keys.clear();
        for (const auto& i : c.installs) registry.keys[kPlaces[i.row].key][kPlaces[i.row].value] = i.folder;
        TForm1& f = Form();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.rgInstSim.items, c.items);
        EXPECT_EQ(f.rgInstSim.visible, c.shown);
        EXPECT_EQ(f.sbFly.caption, c.launch);
        if (c.shown) {
            EXPECT_EQ(f.rgInstSim.itemIndex, static_cast<int>(c.items.size()) - 1);
            // 23 pixels per item plus 15, so five items give a height of 130. Label29 sits 8
            // pixels below the group.
            EXPECT_EQ(f.rgInstSim.height, 23 * static_cast<int>(c.items.size()) + 15);
            EXPECT_EQ(f.Label29.top, f.rgInstSim.top + f.rgInstSim.height + 8);
        } else {
            EXPECT_EQ(f.rgInstSim.itemIndex, -1);
            // A hidden list selects nothing and sets no simulator folder.
            EXPECT_EQ(f.settings.simulatorDir, "");
        }
    }
}

TEST_F(Simulators, AChoiceMovesTheNextOpenToItsAircraftFolder) {
    Install({{3, Str("C:\\FS2000")}, {4, Str("C:\\FS2002")}});
    TForm1& f = Form();
    const std::string sep(1, PathSeparator());
    // At start-up the last simulator found (FS2002) sets the simulator folder, with a separator
    // added. The model folder is that folder plus "Aircraft".
    EXPECT_EQ(f.settings.simulatorDir, "C:\\FS2002" + sep);
    EXPECT_EQ(f.FSPathlbl.caption, "C:\\FS2002" + sep);
    EXPECT_EQ(f.MDLPathlbl.caption, "C:\\FS2002" + sep + "Aircraft" + sep);
    Open(Sample());
    // Row 0 of the list is FS2000, because the list holds only the simulators found. Choosing it
    // changes the launch caption and the aircraft folder, even with a model already open.
    f.rgInstSimClick(0);
    EXPECT_EQ(f.sbFly.caption, "Launch FltSim 2000");
    EXPECT_EQ(f.MDLPathlbl.caption, "C:\\FS2000" + sep + "Aircraft" + sep);
    f.OpenMDL1Click();
    EXPECT_EQ(ui.dialogs.back().initialDir, "C:\\FS2000" + sep + "Aircraft" + sep);
}

// Launching looks for fs2000.exe in the simulator's folder. If it is absent, the test expects the
// error message and no start at all.
TEST_F(Simulators, LaunchingWithoutTheProgramIsAnError) {
    fs::create_directories(root / "fs2000");
    Install({{3, Str((root / "fs2000").string())}});
    TForm1& f = Form();
    f.sbFlyClick();
    EXPECT_EQ(LastMessage(), "Cannot Find Flight Simulator program");
    EXPECT_TRUE(launcher.starts.empty());
    // The program's name in another case is the same program.
    ASSERT_TRUE(WriteFileAtomically((root / "fs2000" / "fs2000.EXE").string(), std::string("MZ")));
    f.sbFlyClick();
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, (root / "fs2000" / "fs2000.EXE").string());
    // The simulator is started with no parameters.
    EXPECT_EQ(launcher.starts[0].parameters, "");

    // A simulator that does not start is named with the reason.
    ui.messages.clear();
    launcher.result = false;
    launcher.reason = "Wine is not installed";
    f.sbFlyClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    // A failed start shows the program's path and the launcher's reason on separate lines.
    EXPECT_EQ(ui.messages[0].text,
              "Cannot start " + (root / "fs2000" / "fs2000.EXE").string() + ":\nWine is not installed");
}

// A prefix as Wine leaves it: system.reg, dosdevices with c: and d:.
class WinePrefix : public ::testing::Test {
protected:
    fs::path prefix;
    void SetUp() override {
        prefix = fs::temp_directory_path() / "quorvel_wine_prefix";
        fs::remove_all(prefix);
        fs::create_directories(prefix / "drive_c" / "Program Files" / "Microsoft Games" / "FS2002" / "AIRCRAFT");
        fs::create_directories(prefix / "drive_c" / "FS98");
        fs::create_directories(prefix / "games");
        fs::create_directories(prefix / "dosdevices");
        // c: is a relative link and d: an absolute one. Both must resolve to the drive folders.
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
        fs::create_directory_symlink(prefix / "games", prefix / "dosdevices" / "d:");
    }
    void TearDown() override { fs::remove_all(prefix); }
    void WriteRegistry(const std::string& body) {
        // A header shaped like Wine's own system.reg, followed by the given key sections.
        std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n" + body;
        ASSERT_TRUE(WriteFileAtomically((prefix / "system.reg").string(), text));
    }
    // The canonical form of a path with a separator at the end, the form the detected folders
    // take.
    std::string Local(const fs::path& p) { return WithTrailingSeparator(fs::weakly_canonical(p).string()); }
};

// The body mixes in timestamps after key names, #time lines, dword and hex values, a continued hex
// line, a str(2) typed string and the Wow6432Node branch. Three simulators are found, and the last
// of them is selected. C:\fs98 resolves to the existing FS98 folder with its own case. D:\CFS2 has
// no folder behind it, so it keeps its written name under d:'s target.
TEST_F(WinePrefix, ReadsBothBranchesAndMapsTheDrives) {
    WriteRegistry(
        "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1700000000\n"
        "#time=1d9a\n"
        "\"Path\"=\"C:\\\\fs98\"\n"
        "\"Version\"=dword:00000006\n"
        "\n"
        "[Software\\\\Microsoft\\\\Microsoft Games\\\\Combat Flight Simulator\\\\2.0] 1700000000\n"
        "\"EXE Path\"=str(2):\"D:\\\\CFS2\"\n"
        "\"Blob\"=hex:01,02,\\\n  03,04\n"
        "\n"
        "[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1700000000\n"
        "\"EXE Path\"=\"C:\\\\Program Files\\\\Microsoft Games\\\\FS2002\"\n");
    WinePrefixRegistry registry(prefix.string());
    SimulatorDetection d = DetectSimulators(registry);
    ASSERT_FALSE(d.failed);
    ASSERT_EQ(d.found.size(), 3u);
    EXPECT_EQ(d.found[0].caption, "Flight Simulator Classic (FS98)");
    // Windows does not mind the case of a folder's name; the Linux path has the folder's own.
    EXPECT_EQ(d.found[0].folder, Local(prefix / "drive_c" / "FS98"));
    EXPECT_EQ(d.found[1].folder, Local(prefix / "games") + "CFS2/");
    EXPECT_EQ(d.found[2].folder, Local(prefix / "drive_c" / "Program Files" / "Microsoft Games" / "FS2002"));
    // The aircraft folder takes the case of the AIRCRAFT folder that exists.
    EXPECT_EQ(AircraftFolderOf(d.found[2].folder), d.found[2].folder + "AIRCRAFT/");
    EXPECT_EQ(d.Selected(), 2);
    EXPECT_EQ(LaunchCaptionAfter(d), "Launch FltSim 2002");
    EXPECT_EQ(registry.LaunchEnvironment(),
              (std::vector<std::pair<std::string, std::string>>{{"WINEPREFIX", prefix.string()}}));
    EXPECT_EQ(registry.ReadString(kPlaces[0].key, "Version").status, RegistryStatus::NotString);
    // Dword and hex values read as NotString. The value name "blob" matches "Blob" without regard
    // to case.
    EXPECT_EQ(registry.ReadString(kPlaces[2].key, "blob").status, RegistryStatus::NotString);
}

// Q: is not mapped by the prefix, so detection fails and the list is hidden. FS2000, read before
// it, stays found, under drive_c with its name as written because no such folder exists.
TEST_F(WinePrefix, AFolderOnADriveThePrefixDoesNotMapHidesTheList) {
    WriteRegistry(
        "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\7.0] 1\n"
        "\"Path\"=\"C:\\\\FS2000\"\n"
        "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1\n"
        "\"EXE Path\"=\"Q:\\\\FS2002\"\n");
    WinePrefixRegistry registry(prefix.string());
    SimulatorDetection d = DetectSimulators(registry);
    EXPECT_TRUE(d.failed);
    EXPECT_FALSE(d.GroupShown());
    ASSERT_EQ(d.found.size(), 1u);  // what was found before stays
    EXPECT_EQ(d.found[0].folder, Local(prefix / "drive_c") + "FS2000/");
}

// Of a system.reg, only the keys under the roots asked for are kept (in
// either branch, in any case); the rest is read past, not held.
TEST(WineRegistryText, OnlyTheKeysAskedForAreKept) {
    // Kept keys are lower-cased and hold single backslashes. A key whose name only begins with the
    // root's text, such as "Microsoft Games Extra", is not kept. Neither are unrelated keys.
    WineRegistryParser parser({kSimulatorKeyRoot});
    for (const char* line : {"[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1",
                             "\"EXE Path\"=\"C:\\\\FS2002\"",
                             "[Software\\\\Wow6432Node\\\\microsoft\\\\microsoft games\\\\Flight Simulator\\\\6.1] 1",
                             "\"Path\"=\"C:\\\\FS98\"",
                             "[Software\\\\Microsoft\\\\Microsoft Games Extra] 1",
                             "\"Path\"=\"C:\\\\No\"",
                             "[Software\\\\Classes\\\\Big] 1",
                             "\"Blob\"=\"x\""})
        parser.Line(line);
    std::vector<std::string> kept;
    for (const auto& [key, values] : parser.Keys()) kept.push_back(key);
    EXPECT_EQ(kept, (std::vector<std::string>{
                        "software\\microsoft\\microsoft games\\flight simulator\\8.0",
                        "software\\wow6432node\\microsoft\\microsoft games\\flight simulator\\6.1"}));
}

// \" becomes a quote, and \x00e9 becomes the UTF-8 bytes C3 A9. @ is the default value, stored
// under an empty name. A string with no closing quote is kept but marked not a string. After a key
// header with no closing bracket, the values that follow belong to no kept key. CRLF line ends are
// accepted, and empty text gives no keys.
TEST(WineRegistryText, EscapesAndOddLines) {
    WineKeys keys = ParseWineRegistry(
        "[Software\\\\A\\\\B] 1\r\n"
        "\"Quote\"=\"say \\\"hi\\\"\"\r\n"
        "\"Wide\"=\"caf\\x00e9\"\r\n"
        "@=\"default\"\r\n"
        "\"Broken\"=\"no end\r\n"
        "[Broken key\r\n"
        "\"Orphan\"=\"x\"\r\n");
    ASSERT_EQ(keys.count("software\\a\\b"), 1u);
    const auto& values = keys["software\\a\\b"];
    EXPECT_EQ(values.at("quote").text, "say \"hi\"");
    EXPECT_EQ(values.at("wide").text, "caf\xC3\xA9");
    EXPECT_EQ(values.at("").text, "default");
    EXPECT_FALSE(values.at("broken").isString);
    EXPECT_EQ(values.count("orphan"), 0u);
    EXPECT_TRUE(ParseWineRegistry("").empty());
}

}  // namespace
}  // namespace quorvel::test
