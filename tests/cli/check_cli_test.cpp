/*
 * Runs the CLI's check subcommand on synthetic models whose stored code length is set apart from
 * the real code, then checks the report, the exit code and whether the length field was rewritten.
 * Model builds the file, StoredLength reads the 32-bit field back, and Check points TMPDIR at the
 * test folder so the checker's log lands there. In these tests a sound or repaired model exits 0,
 * a wrong length left unrepaired exits 1, and a missing file or bad arguments exit 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "code_builder.hpp"
#include "common/byte_reader.hpp"
#include "common/file_io.hpp"
#include "common/platform_files.hpp"
#include "model_builder.hpp"
#include "run_command.hpp"

namespace quorvel {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

class CheckCli : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("check_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A layout 2 model whose code really ends at 998 bytes; the length field
    // says `length`.
    std::string Model(std::int32_t length, const std::string& name = "plane.mdl") {
        testkit::CodeBuilder code;
        code.Perspective();
        while (code.Size() < 996) code.Nop();
        code.Return();
        testkit::ModelOptions o;
        o.fullRoom = false;
        o.lengthField = length;
        auto p = (dir / name).string();
        EXPECT_TRUE(testkit::WriteBytes(p, testkit::BuildModel(2, code.Build(), o)));
        return p;
    }
    std::int32_t StoredLength(const std::string& path) {
        auto bytes = ReadWholeFile(path);
        // The length field sits at file offset 4604 in this layout; -1 marks a file that could not
        // be read or is too short to hold the field.
        return bytes ? ReadI32(*bytes, 4604).value_or(-1) : -1;
    }
    // The log goes to the test's own folder.
    testkit::CommandResult Check(const std::string& args) {
        return RunCommand("TMPDIR=" + ShellQuote(dir.string()) + " " + ShellQuote(testkit::CliPath()) + " check " +
                          args);
    }
};

TEST_F(CheckCli, WrongLengthIsReportedAndLeft) {
    std::string model = Model(1100);
    auto r = Check(ShellQuote(model));
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // 1100 stored minus 998 real gives the 102 surplus bytes, and 998 written in hex is 0x03E6,
    // the value the checker proposes.
    EXPECT_NE(r.out.find("Should continue another 102 bytes\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("To correct file size bytes to 0x03E6\n"), std::string::npos) << r.out;
    // Without a repair option the check only reports, so the field still says 1100.
    EXPECT_EQ(StoredLength(model), 1100);
    // In the user's own folder there.
    EXPECT_TRUE(std::filesystem::exists(dir / ("quorvel-" + UserFolderTag()) / "Travik.log"));
}

TEST_F(CheckCli, FixLengthWritesTheRealLength) {
    std::string model = Model(1100);
    auto r = Check(ShellQuote(model) + " --fix-length");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(StoredLength(model), 998);
    EXPECT_NE(r.err.find("Length Data Successfully Changed"), std::string::npos) << r.err;
    // A second plain check of the repaired file exits 0, showing the written length now matches
    // the code.
    EXPECT_EQ(Check(ShellQuote(model)).exitCode, 0);
}

TEST_F(CheckCli, RepairNotOfferedIsSaid) {
    std::string model = Model(1100);
    auto r = Check(ShellQuote(model) + " --fix-to-first-terminator");
    EXPECT_EQ(r.exitCode, 1);
    // Asking for this repair on this model exits 1 with a message that names it, and the file
    // keeps its wrong length.
    EXPECT_NE(r.err.find("Reset Length to First Terminator"), std::string::npos) << r.err;
    EXPECT_EQ(StoredLength(model), 1100);
}

TEST_F(CheckCli, SoundModelAndErrors) {
    std::string sound = Model(998, "sound.mdl");
    auto ok = Check(ShellQuote(sound));
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("BGL terminated correctly as follows:"), std::string::npos);
    // --fix-length on a model that is already sound still exits 0 and leaves the field at 998.
    EXPECT_EQ(Check(ShellQuote(sound) + " --fix-length").exitCode, 0);
    EXPECT_EQ(StoredLength(sound), 998);

    auto missing = Check(ShellQuote((dir / "none.mdl").string()));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Error Opening .MDL File"), std::string::npos);
    EXPECT_EQ(Check("").exitCode, 2);
    EXPECT_EQ(Check(ShellQuote(sound) + " --bogus").exitCode, 2);
    // The two repair options together are a usage error.
    EXPECT_EQ(Check(ShellQuote(sound) + " --fix-length --fix-to-first-terminator").exitCode, 2);
    auto help = Check("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quorvel-cli check"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
