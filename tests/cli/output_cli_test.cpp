/*
 * Runs the CLI's update, new and air subcommands on synthetic models, .bgl code files and .air
 * files, then checks the resulting files byte for byte and through the info command's JSON. update
 * puts new code into an existing model and keeps a .bak unless --no-backup is given. new builds a
 * whole model of a chosen or automatic layout, optionally copying data from another model with
 * --from. air shows or edits an .air file's text records. The refusals shown here exit 1 and leave
 * files unchanged, while missing files and bad arguments exit 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.hpp"
#include "model_builder.hpp"
#include "output_fixtures.hpp"
#include "run_command.hpp"

namespace quorvel {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

class OutputCli : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("output_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Path joins a name onto the test folder, and Q shell-quotes that path for a command line.
    std::string Path(const std::string& name) { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        EXPECT_TRUE(testkit::WriteBytes(Path(name), bytes));
        return Path(name);
    }
    std::vector<std::uint8_t> Read(const std::string& name) {
        // An unreadable file reads as empty, so it fails the byte comparisons instead of stopping
        // the test.
        return ReadWholeFile(Path(name)).value_or(std::vector<std::uint8_t>{});
    }
    testkit::CommandResult Cli(const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " " + args);
    }
    std::string Q(const std::string& name) { return ShellQuote(Path(name)); }
};

TEST_F(OutputCli, Update) {
    auto model = testkit::BuildModel(2, testkit::CodeOfLength(100));
    Write("cub.mdl", model);
    Write("cub.bgl", testkit::BuildBglFile(testkit::CodeOfLength(300)));
    auto r = Cli("update " + Q("cub.mdl") + " " + Q("cub.bgl"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(".mdl File has been updated"), std::string::npos);
    // The backup holds the model exactly as it was before the update.
    EXPECT_EQ(Read("cub.bak"), model);
    auto info = Cli("info " + Q("cub.mdl") + " --json");
    // The model now records the 300-byte code from the .bgl file.
    EXPECT_NE(info.out.find("\"bglLength\": 300"), std::string::npos) << info.out;

    // Removing the backup first lets the check below show that --no-backup kept a new one from
    // being written.
    std::filesystem::remove(Path("cub.bak"));
    r = Cli("update " + Q("cub.mdl") + " " + Q("cub.bgl") + " --no-backup");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Path("cub.bak")));
}

TEST_F(OutputCli, UpdateRefusalsAndErrors) {
    Write("cub.mdl", testkit::BuildModel(2, testkit::CodeOfLength(100)));
    // update will not put 65526 bytes of code into a layout 2 model, so it refuses with exit 1.
    Write("big.bgl", testkit::BuildBglFile(testkit::CodeOfLength(65526)));
    auto before = Read("cub.mdl");
    auto r = Cli("update " + Q("cub.mdl") + " " + Q("big.bgl"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Modified data is too big to Update Input .mdl File"), std::string::npos) << r.err;
    EXPECT_EQ(Read("cub.mdl"), before);

    Write("fsd.mdl", testkit::BuildModel(4, testkit::CodeOfLength(100)));
    Write("small.bgl", testkit::BuildBglFile(testkit::CodeOfLength(50)));
    // Updating this layout 4 model is refused with exit 1, even with small code.
    EXPECT_EQ(Cli("update " + Q("fsd.mdl") + " " + Q("small.bgl")).exitCode, 1);
    EXPECT_EQ(Cli("update " + Q("cub.mdl") + " " + Q("none.bgl")).exitCode, 2);
    EXPECT_EQ(Cli("update " + Q("none.mdl") + " " + Q("small.bgl")).exitCode, 2);
    EXPECT_EQ(Cli("update " + Q("cub.mdl")).exitCode, 2);
    // --backup and --no-backup together are a usage error, and none of these failures changes
    // cub.mdl.
    EXPECT_EQ(Cli("update " + Q("cub.mdl") + " " + Q("small.bgl") + " --backup --no-backup").exitCode, 2);
    EXPECT_EQ(Read("cub.mdl"), before);
    auto help = Cli("update --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: quorvel-cli update"), std::string::npos);
}

TEST_F(OutputCli, NewModelsOfEveryLayout) {
    Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(1000)));
    struct Case {
        const char* layout;
        std::size_t size;
    };
    // The expected size follows the layout: 2 gives 71680 bytes, 3 and 6 give 136192, and 7 gives
    // 1053696.
    for (Case c : {Case{"2", 71680}, Case{"3", 136192}, Case{"6", 136192}, Case{"7", 1053696}}) {
        SCOPED_TRACE(c.layout);
        std::string out = std::string("out") + c.layout + ".mdl";
        auto r = Cli("new " + Q("new.bgl") + " " + Q(out) + " --layout " + c.layout);
        // ASSERT ends this case on failure, since the size and info checks would otherwise read a
        // missing file.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Read(out).size(), c.size);
        auto info = Cli("info " + Q(out) + " --json");
        EXPECT_EQ(info.exitCode, 0) << info.err;
        EXPECT_NE(info.out.find("\"bglLength\": 1000"), std::string::npos) << info.out;
    }
    // Without --layout the code length chooses: 1,000 bytes give layout 2.
    auto r = Cli("new " + Q("new.bgl") + " " + Q("preset.mdl"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read("preset.mdl").size(), 71680u);
    // At 70000 bytes the automatic choice no longer gives layout 2, and the result has the
    // 136192-byte size of layouts 3 and 6.
    Write("mid.bgl", testkit::BuildBglFile(testkit::CodeOfLength(70000)));
    EXPECT_EQ(Cli("new " + Q("mid.bgl") + " " + Q("mid.mdl")).exitCode, 0);
    EXPECT_EQ(Read("mid.mdl").size(), 136192u);
}

TEST_F(OutputCli, NewModelFromFsdsAndRefusals) {
    auto source = testkit::BuildModel(7, testkit::CodeOfLength(100));
    // Bytes 1024 to 1535 are filled with 0xA5 so that their copy in the new model can be
    // recognised.
    for (std::size_t i = 1024; i < 1536; ++i) source[i] = 0xA5;
    Write("fsds.mdl", source);
    Write("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(200)));
    auto r = Cli("new " + Q("new.bgl") + " " + Q("out.mdl") + " --layout 3 --from " + Q("fsds.mdl"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto out = Read("out.mdl");
    // --from carries that span from the source model into the new one unchanged.
    EXPECT_TRUE(std::equal(out.begin() + 1024, out.begin() + 1536, source.begin() + 1024));

    // An existing output with --backup: kept as .bak; a second time the name is taken.
    EXPECT_EQ(Cli("new " + Q("new.bgl") + " " + Q("out.mdl") + " --layout 3 --backup").exitCode, 0);
    // With --backup the previous out.mdl is kept as out.bak before the new model replaces it.
    EXPECT_EQ(Read("out.bak"), out);
    auto taken = Cli("new " + Q("new.bgl") + " " + Q("out.mdl") + " --layout 3 --backup");
    // out.bak now exists, so a second backup is refused with exit 1 instead of overwriting it.
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_NE(taken.err.find("Back up already exists!!"), std::string::npos) << taken.err;

    Write("big.bgl", testkit::BuildBglFile(testkit::CodeOfLength(65526)));
    auto big = Cli("new " + Q("big.bgl") + " " + Q("big.mdl") + " --layout 2");
    EXPECT_EQ(big.exitCode, 1);
    // A refused new model is not written at all.
    EXPECT_FALSE(std::filesystem::exists(Path("big.mdl")));
    EXPECT_EQ(Cli("new " + Q("none.bgl") + " " + Q("none.mdl") + " --layout 2").exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("none.mdl")));
    // new does not accept layout 5, which is a usage error with exit 2.
    EXPECT_EQ(Cli("new " + Q("new.bgl") + " " + Q("x.mdl") + " --layout 5").exitCode, 2);
    EXPECT_EQ(Cli("new --help").exitCode, 0);
}

TEST_F(OutputCli, AirTexts) {
    auto numeric = testkit::AirNumeric(0x200, 30);
    Write("cub.air", testkit::BuildAirFile({numeric, testkit::AirText(1, "Cub"), testkit::AirText(4, "N1")}));
    auto show = Cli("air " + Q("cub.air"));
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("Aircraft Title: Cub"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("Tail Number: N1"), std::string::npos) << show.out;

    // The description's bare newline is stored as CRLF and gets a final CRLF, as the expected
    // record shows.
    auto set = Cli("air " + Q("cub.air") + " --title 'Piper Cub' --description " + ShellQuote("A\nB"));
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.out.find("Air File Updated"), std::string::npos);
    std::vector<std::uint8_t> expected;
    // The edited file holds text records 1 to 4 in order, with an empty record 3 added, then the
    // numeric record, although the original held the numeric record first.
    for (const auto& r : {testkit::AirText(1, "Piper Cub"), testkit::AirText(2, "A\r\nB\r\n"), testkit::AirText(3, ""),
                          testkit::AirText(4, "N1"), numeric}) {
        auto b = testkit::AirRecordBytes(r);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(Read("cub.air"), expected);

    auto bad = testkit::BuildAirFile({testkit::AirText(1, "T")});
    // Setting byte 4 to 50 gives a record that, as the expected message says, runs past the end of
    // the file; the edit exits 2 and the file stays as written.
    bad[4] = 50;
    Write("bad.air", bad);
    auto r = Cli("air " + Q("bad.air") + " --title X");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("runs past the end"), std::string::npos) << r.err;
    EXPECT_EQ(Read("bad.air"), bad);
    EXPECT_EQ(Cli("air " + Q("none.air")).exitCode, 2);
    EXPECT_EQ(Cli("air --help").exitCode, 0);
}

}  // namespace
}  // namespace quorvel
