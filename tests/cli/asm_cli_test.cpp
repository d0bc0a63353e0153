/*
 * Runs the CLI's asm subcommand as a child process on source files written into a fresh folder per
 * test, then checks the exit code, the printed log text and which files appear. SetUp names the
 * folder after the running test, Source writes a file there, and Asm prefixes the quoted CLI path,
 * so any arguments given to Asm must already be shell-quoted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_command.hpp"

namespace quorvel {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

class AsmCli : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("asm_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing the folder first removes whatever an aborted earlier run of the same test left,
        // so the existence checks below start from an empty folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Source(const std::string& name, const std::string& text) {
        auto p = (dir / name).string();
        // Binary mode keeps the CRLF line ends in the text byte for byte on every platform.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    testkit::CommandResult Asm(const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " asm " + args);
    }
};

TEST_F(AsmCli, CleanSourcePrintsTheLogAndExitsZero) {
    auto src = Source("plane.scx", "Area( R )\r\n:L1\r\n  Jump( :L1 )\r\nEndA\r\n");
    auto r = Asm(ShellQuote(src));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The 1st-pass line names a .ppf file beside the source, and the .bgl output and AsmErr.log
    // also land in the source's folder.
    EXPECT_EQ(r.out, (dir / "plane.ppf").string() + " 1st Pass Complete\nAssembled OK\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "plane.bgl"));
    EXPECT_TRUE(std::filesystem::exists(dir / "AsmErr.log"));
}

TEST_F(AsmCli, FailedAssemblyExitsOne) {
    auto src = Source("plane.scx", "Area( R )\r\nBogus( 1 )\r\nEndA\r\n");
    auto r = Asm(ShellQuote(src));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Error in Line 1 -  bogus(   Unknown Command\nAssembly Failed on 1st Pass  1 error(s)\n");
}

TEST_F(AsmCli, MissingSourceAndUsage) {
    auto r = Asm(ShellQuote((dir / "absent.scx").string()));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("source file not found"), std::string::npos);
    // A missing source is rejected with exit 2 before any AsmErr.log is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "AsmErr.log"));

    EXPECT_EQ(Asm("").exitCode, 2);
    EXPECT_EQ(Asm("--bogus x").exitCode, 2);
    auto help = Asm("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quorvel-cli asm SOURCE"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
