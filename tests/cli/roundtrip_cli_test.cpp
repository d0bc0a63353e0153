/*
 * Runs the CLI's roundtrip subcommand on a folder of models and checks the line for each model,
 * the summary line and the exit code. SetUp clears the folder and recreates it with an empty
 * nested subfolder, so every test starts from the same tree. Each model is reported as identical,
 * different or failed; a failed model gives exit 1, and usage errors or a folder with no models
 * give exit 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "code_builder.hpp"
#include "model_builder.hpp"
#include "run_command.hpp"
#include "sample_aircraft.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testkit::RunCommand;
using testkit::ShellQuote;

class RoundtripCli : public ::testing::Test {
protected:
    // The folder name is the same for every test in this fixture, so the tests rely on SetUp
    // clearing it.
    fs::path dir = fs::temp_directory_path() / "roundtrip_cli";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "nested");
    }
    void TearDown() override { fs::remove_all(dir); }
    testkit::CommandResult Roundtrip(const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " roundtrip " + args);
    }
};

TEST_F(RoundtripCli, FoldersAreSearchedAndEveryModelReported) {
    auto code = testkit::BuildSampleAircraftCode();
    ASSERT_TRUE(testkit::WriteBytes((dir / "a.mdl").string(), testkit::BuildModel(2, code)));
    // The upper-case extension in a nested folder shows that the search recurses and matches the
    // extension regardless of case.
    ASSERT_TRUE(testkit::WriteBytes((dir / "nested" / "b.MDL").string(), testkit::BuildModel(11, code)));
    // A file without the model extension is skipped and counts in none of the totals.
    ASSERT_TRUE(testkit::WriteBytes((dir / "notes.txt").string(), {1, 2, 3}));
    for (const char* mode : {"standard", "master", "macro"}) {
        auto r = Roundtrip(ShellQuote(dir.string()) + " --mode " + mode);
        EXPECT_EQ(r.exitCode, 0) << mode << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("a.mdl: identical"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("b.MDL: identical"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("2 identical, 0 different, 0 failed"), std::string::npos) << r.out;
    }
}

TEST_F(RoundtripCli, AModelThatDoesNotOpenFails) {
    auto code = testkit::BuildSampleAircraftCode();
    // 6000 bytes of 0x41 form no recognised model, so opening it fails.
    ASSERT_TRUE(testkit::WriteBytes((dir / "bad.mdl").string(), std::vector<std::uint8_t>(6000, 0x41)));
    ASSERT_TRUE(testkit::WriteBytes((dir / "good.mdl").string(), testkit::BuildModel(2, code)));
    auto r = Roundtrip(ShellQuote(dir.string()));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("bad.mdl: failed (open): Format not recognised, or error in .mdl File"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 identical, 0 different, 1 failed"), std::string::npos) << r.out;
}

TEST_F(RoundtripCli, Usage) {
    EXPECT_EQ(Roundtrip("").exitCode, 2);
    // The nested folder holds no models here, and a search that finds none is a usage error.
    EXPECT_EQ(Roundtrip(ShellQuote((dir / "nested").string())).exitCode, 2);  // no models
    EXPECT_EQ(Roundtrip(ShellQuote(dir.string()) + " --mode fancy").exitCode, 2);
    EXPECT_EQ(Roundtrip("--mode").exitCode, 2);
    EXPECT_EQ(Roundtrip(ShellQuote((dir / "missing.mdl").string())).exitCode, 2);
    auto help = Roundtrip("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quorvel-cli roundtrip"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
