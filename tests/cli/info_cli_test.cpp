/*
 * Runs the CLI's info subcommand on small synthetic models and checks the JSON keys, the exit
 * codes, the escaping of model names into UTF-8, and how "--" is handled. Model writes a model of
 * the given layout whose code is a Perspective, one point and a Return, with options the caller
 * may change; Info builds the command line. The model name in the output is the file name without
 * its .mdl extension, as the expected "cub" and "-x" show.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "code_builder.hpp"
#include "model_builder.hpp"
#include "run_command.hpp"

namespace quorvel {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

class InfoCli : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("info_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Model(const std::string& name, int layout, testkit::ModelOptions o = {}) {
        o.fullRoom = false;
        // This tiny code is what the JSON test later reports as a bglLength of 16.
        auto code = testkit::CodeBuilder().Perspective().Points(0, {{1, 2, 3}}).Return().Build();
        auto p = (dir / name).string();
        EXPECT_TRUE(testkit::WriteBytes(p, testkit::BuildModel(layout, code, o)));
        return p;
    }
    testkit::CommandResult Info(const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " info " + args);
    }
};

TEST_F(InfoCli, JsonHasTheKeys) {
    auto r = Info(ShellQuote(Model("cub.mdl", 2)) + " --json");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The expected offset, lengths and format text hold only for a layout 2 model built from the
    // code above.
    for (const char* key : {"\"mdlFormat\": 2", "\"formatText\": \"aafconv98 FS98 or FS2000 Converter format File\"",
                            "\"bglOffset\": 4612", "\"bglLength\": 16", "\"maxDataLength\": 65524",
                            "\"modelName\": \"cub\"", "\"endTestPassed\": true"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key << "\n" << r.out;
}

TEST_F(InfoCli, ExitCodes) {
    // A layout 11 model is read as well and exits 0.
    EXPECT_EQ(Info(ShellQuote(Model("a.mdl", 11))).exitCode, 0);
    auto missing = Info(ShellQuote((dir / "none.mdl").string()));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Error Opening .MDL File"), std::string::npos);
    testkit::ModelOptions bad;
    bad.lengthField = 20;
    bad.endWord = false;
    // A length field of 20 with no end word fails the end test: exit 1, while the JSON is still
    // printed.
    auto badEnd = Info(ShellQuote(Model("b.mdl", 2, bad)) + " --json");
    EXPECT_EQ(badEnd.exitCode, 1);
    EXPECT_NE(badEnd.out.find("\"endTestPassed\": false"), std::string::npos) << badEnd.out;
    EXPECT_EQ(Info("").exitCode, 2);
    EXPECT_EQ(Info("--bogus x").exitCode, 2);
    auto help = Info("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quorvel-cli info"), std::string::npos);
}

// JSON is UTF-8: well-formed UTF-8 in a name passes as it is, any other
// byte is read as Windows-1252 and escaped, so that the output stays JSON.
TEST_F(InfoCli, JsonNamesAreAlwaysUtf8) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"caf\xc3\xa9", "caf\xc3\xa9"},              // UTF-8 already
        {"caf\xe9", "caf\\u00E9"},                     // Latin-1 byte
        {"\x80uro", "\\u20ACuro"},                     // Windows-1252's own range
        {"cut\xe2\x82", "cut\\u00E2\\u201A"},        // a UTF-8 sequence cut short
        {"over\xc0\xaf", "over\\u00C0\\u00AF"},      // an overlong form
    };
    for (const auto& c : cases) {
        // The raw test bytes become the file name itself, so the name reaches the CLI exactly as
        // given.
        Model(c.name + ".mdl", 2);
        // Running in the folder with a relative name makes the shown model name exactly c.name;
        // "--" keeps a name from being read as an option.
        auto r = RunCommand("cd " + ShellQuote(dir.string()) + " && " + ShellQuote(testkit::CliPath()) +
                            " info --json -- " + ShellQuote(c.name + ".mdl"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("\"modelName\": \"" + c.shown + "\""), std::string::npos) << r.out;
    }
}

// "--" ends the options: a model whose name begins with "-" can be named,
// and "--help" after it is a name too.
TEST_F(InfoCli, DoubleDashEndsTheOptions) {
    Model("-x.mdl", 2);
    auto r = RunCommand("cd " + ShellQuote(dir.string()) + " && " + ShellQuote(testkit::CliPath()) +
                        " info --json -- -x.mdl");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"modelName\": \"-x\""), std::string::npos) << r.out;
    // Without "--" the leading dash makes it an unknown option, hence exit 2.
    EXPECT_EQ(Info("-x.mdl").exitCode, 2);  // without it, an unknown option
    auto named = Info("-- --help");
    EXPECT_EQ(named.exitCode, 2);
    // After "--", "--help" is a file name that does not exist, so the open error appears instead
    // of the usage text.
    EXPECT_NE(named.err.find("Error Opening .MDL File"), std::string::npos) << named.err;
}

}  // namespace
}  // namespace quorvel
