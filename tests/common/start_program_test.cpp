// Starting outside programs, on real processes: a start is reported as
// done only when the program really runs, with its arguments, its working
// folder and its environment.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/file_io.hpp"
#include "common/platform.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A quoted run keeps its blanks, and empty quotes give an empty argument. A backslash before a
// quote makes the quote literal, while a backslash elsewhere stays as it is. A quoted run inside a
// word joins that word, so x"y z"w becomes the single argument xy zw.
TEST(SplitParameters, TakesACommandLineApartAsWindowsDoes) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"\"My Plane.scx\" -L -RAW", {"My Plane.scx", "-L", "-RAW"}},
        {"  a\tb  ", {"a", "b"}},
        {"\"\" -L", {"", "-L"}},
        {"say\\\"hi a\\b", {"say\"hi", "a\\b"}},
        {"x\"y z\"w", {"xy zw"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitParameters(c.line), c.args) << c.line;
}

#ifndef _WIN32

class StartProgramTest : public ::testing::Test {
protected:
    fs::path dir;
    // PATH as found before the test. TearDown puts it back because AnExeStartsThroughWine replaces
    // it to decide which wine is found.
    std::string savedPath;
    void SetUp() override {
        dir = fs::temp_directory_path() / "quorvel_start_program";
        fs::remove_all(dir);
        fs::create_directories(dir / "work dir");
        fs::create_directories(dir / "bin");
        const char* path = std::getenv("PATH");
        // A missing PATH is saved as empty, so TearDown sets it to empty rather than leaving it
        // unset.
        savedPath = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(dir);
    }
    // A script that writes its arguments, its folder and WINEPREFIX to `out`.
    std::string Script(const fs::path& at, const fs::path& out) {
        // The script writes to out.tmp and then moves that onto out, so WaitFor, which only checks
        // that out exists, never reads a half-written file. Each argument is printed in brackets,
        // so empty arguments and arguments with blanks stay visible.
        std::string text = "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; pwd; echo \"$WINEPREFIX\"; } > \"" +
                           out.string() + ".tmp\" && /bin/mv \"" + out.string() + ".tmp\" \"" + out.string() + "\"\n";
        EXPECT_TRUE(WriteFileAtomically(at.string(), text));
        // owner_all adds the execute bit the script needs to be run.
        fs::permissions(at, fs::perms::owner_all);
        return at.string();
    }
    // What the started program wrote, once it has (it is not waited for).
    static std::string WaitFor(const fs::path& out) {
        // Polls every 10 ms for at most 1000 rounds, about ten seconds, then reads whatever is
        // there; a file that never appeared yields <nothing>.
        for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadTextFile(out.string()).value_or("<nothing>");
    }
};

TEST_F(StartProgramTest, AStartedProgramGetsItsArgumentsFolderAndEnvironment) {
    const fs::path out = dir / "out.txt";
    ProgramStart start;
    start.program = Script(dir / "bin" / "editor", out);
    start.parameters = "\"My Plane.scx\" -L -RAW";
    start.workingDir = (dir / "work dir").string();
    start.environment = {{"WINEPREFIX", "/some/prefix"}};
    ASSERT_TRUE(StartProgram(start));
    // Expected output: one bracketed argument per split parameter with the quotes gone, then the
    // working folder as printed by pwd, then the WINEPREFIX from the given environment.
    EXPECT_EQ(WaitFor(out), "[My Plane.scx][-L][-RAW]\n" + (dir / "work dir").string() + "\n/some/prefix\n");
}

TEST_F(StartProgramTest, AStartThatCannotHappenIsReported) {
    const std::string script = Script(dir / "bin" / "editor", dir / "never.txt");
    ASSERT_TRUE(WriteFileAtomically((dir / "bin" / "plain").string(), std::string("data")));
    struct Case {
        const char* what;
        std::string program;
        std::string workingDir;
    } cases[] = {
        {"no such program", (dir / "bin" / "none").string(), ""},
        {"no such folder", script, (dir / "none").string()},
        {"not a program", (dir / "bin" / "plain").string(), ""},
        {"a folder", (dir / "bin").string(), ""},
        {"not on the PATH", "quorvel-no-such-program", ""},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        ProgramStart start;
        start.program = c.program;
        start.workingDir = c.workingDir;
        // Every case must fail and carry a non-empty reason.
        StartResult r = StartProgram(start);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.reason.empty()) << c.what;  // shown to the user
    }
    // An interpreter that is not there: the exec itself fails.
    ASSERT_TRUE(WriteFileAtomically((dir / "bin" / "broken").string(), std::string("#!/no/such/shell\n")));
    fs::permissions(dir / "bin" / "broken", fs::perms::owner_all);
    ProgramStart broken;
    broken.program = (dir / "bin" / "broken").string();
    // The file exists and may be executed, but its interpreter does not exist, so the failure only
    // shows at exec. The reason must be the system's text for ENOENT.
    StartResult r = StartProgram(broken);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, SystemErrorText(ENOENT));
    // never.txt could only have been written by the editor script, so its absence shows that no
    // case ran it.
    EXPECT_FALSE(fs::exists(dir / "never.txt"));
}

// A Windows program goes through the wine on the PATH.
TEST_F(StartProgramTest, AnExeStartsThroughWine) {
    const fs::path out = dir / "wine.txt";
    // The fake wine is the same recording script, so the output shows exactly what StartProgram
    // passed to wine.
    Script(dir / "bin" / "wine", out);
    ASSERT_TRUE(WriteFileAtomically((dir / "Scasm.exe").string(), std::string("MZ")));
    ProgramStart start;
    start.program = (dir / "Scasm.exe").string();
    start.parameters = "\"a b.scx\" -L -RAW";
    start.workingDir = dir.string();
    start.environment = {{"WINEPREFIX", "/prefix"}};
    // Only the test's bin folder is on the PATH, so the fake wine is the one found.
    setenv("PATH", (dir / "bin").c_str(), 1);
    ASSERT_TRUE(StartProgram(start));
    // Wine receives the .exe path as its first argument, followed by the split parameters.
    EXPECT_EQ(WaitFor(out), "[" + start.program + "][a b.scx][-L][-RAW]\n" + dir.string() + "\n/prefix\n");

    // No wine, or no such program: nothing starts.
    start.program = (dir / "None.EXE").string();
    // A missing .exe is refused even with wine on the PATH.
    EXPECT_FALSE(StartProgram(start));
    // The work dir folder holds no wine, so nothing named wine can be found; the reason must
    // mention Wine.
    setenv("PATH", (dir / "work dir").c_str(), 1);
    start.program = (dir / "Scasm.exe").string();
    StartResult noWine = StartProgram(start);
    EXPECT_FALSE(noWine);
    EXPECT_NE(noWine.reason.find("Wine"), std::string::npos) << noWine.reason;
}

#endif

}  // namespace
}  // namespace quorvel
