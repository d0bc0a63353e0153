/*
 * Runs the CLI's disasm subcommand on synthetic layout 7 models and checks where the listing is
 * written, which listing each option gives, the refusal to overwrite, error exits and warnings.
 * Model writes a model from the given code, the sample aircraft by default; Disasm builds the
 * command line; Read returns a file's bytes as a string. By default the listing goes beside the
 * model as .scx, with --master as .scz, or to the path after -o.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "code_builder.hpp"
#include "common/text_format.hpp"
#include "model_builder.hpp"
#include "run_command.hpp"
#include "sample_aircraft.hpp"

namespace quorvel {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

class DisasmCli : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("disasm_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Model(const std::string& name, std::vector<std::uint8_t> code = testkit::BuildSampleAircraftCode()) {
        testkit::ModelOptions o;
        o.fullRoom = false;
        auto p = (dir / name).string();
        EXPECT_TRUE(testkit::WriteBytes(p, testkit::BuildModel(7, code, o)));
        return p;
    }
    testkit::CommandResult Disasm(const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " disasm " + args);
    }
    std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DisasmCli, ListingGoesBesideTheModel) {
    auto model = Model("cub.mdl");
    auto r = Disasm(ShellQuote(model));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto text = Read(dir / "cub.scx");
    // rfind from position 0 can only match at the start, so this checks that the listing begins
    // with ";*~".
    EXPECT_EQ(text.rfind(";*~", 0), 0u);
    EXPECT_NE(text.find("EndA\r\n"), std::string::npos);

    r = Disasm(ShellQuote(model) + " --master --metres");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // --metres changes the dimension note in the header of the master listing.
    EXPECT_NE(Read(dir / "cub.scz").find(";   All dimensions in Metres"), std::string::npos);
}

TEST_F(DisasmCli, ExistingListingIsKeptWithoutForce) {
    auto model = Model("cub.mdl");
    auto out = (dir / "out.scx").string();
    { std::ofstream(out) << "mine"; }
    // An existing output file is kept untouched and the command exits 2 unless --force is given.
    auto r = Disasm(ShellQuote(model) + " -o " + ShellQuote(out));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out), "mine");
    r = Disasm(ShellQuote(model) + " -o " + ShellQuote(out) + " --force --macro");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With --macro the listing ends with the macro-file trailer.
    EXPECT_NE(Read(out).find(";;;End of Macro File"), std::string::npos);
}

TEST_F(DisasmCli, Errors) {
    // Code the disassembler cannot identify; the expected message gives that code and its hex
    // offset in the file.
    auto bad = Model("bad.mdl", {0x76, 0x00, 0x4F, 0x00, 0x22, 0x00});
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {ShellQuote((dir / "missing.mdl").string()), "Error Opening .MDL File"},
        {ShellQuote(bad), "Unidentified Code $H4F at $H10AE (3)"},
        {ShellQuote(bad) + " --master --macro", "usage:"},
        {ShellQuote(bad) + " --bogus", "unknown option"},
    };
    for (const auto& c : cases) {
        auto r = Disasm(c.args);
        // Each case, including --master together with --macro, exits 2 and puts its message on
        // stderr.
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
    // A failed disassembly leaves no listing beside the model.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.scx"));
}

// A listing that leaves code out is written, with one warning that names
// the place; a listing that gives every byte back says nothing.
TEST_F(DisasmCli, WarnsWhereTheListingLeavesCodeOut) {
    testkit::CodeBuilder b;
    // The Poly under the "poly" label gets the vertex list {0, 1}, fewer than 3 vertices, which is
    // what the master listing leaves out.
    b.Perspective().PbhCall("main", 0x1C).Return().Label("main");
    b.Label("poly").Poly(0, 0, 32767, 0, {0, 1}).Return();
    auto model = Model("short.mdl", b.Build());
    // The warning gives a file offset: the code's start offset in a layout 7 model plus the
    // label's offset within the code.
    const std::int64_t poly = testkit::CodeOffsetFor(7) + static_cast<std::int64_t>(b.OffsetOf("poly"));
    auto r = Disasm(ShellQuote(model) + " --master");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // %4.4x prints the offset as at least four hex digits after $H.
    EXPECT_EQ(r.err, Format("quorvel-cli: warning: This listing will not assemble back to the model's code unchanged: "
                            "Poly( ) with less than 3 vertices left out at Hex Offset $H%4.4x\n",
                            {poly}));
    EXPECT_TRUE(std::filesystem::exists(dir / "short.scz"));
    // The standard listing of the same model prints nothing on stderr.
    r = Disasm(ShellQuote(model));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(DisasmCli, Help) {
    auto r = Disasm("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: quorvel-cli disasm MODEL"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
