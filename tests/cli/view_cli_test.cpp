#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../view/obj_reader.hpp"
#include "../view/xml_check.hpp"
#include "model_builder.hpp"
#include "run_command.hpp"
#include "sample_aircraft.hpp"

namespace quorvel {
namespace {

using testkit::RunCommand;
using testkit::ShellQuote;

class ViewCli : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::string model;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("view_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        testkit::ModelOptions o;
        o.fullRoom = false;
        model = (dir / "cub.mdl").string();
        ASSERT_TRUE(testkit::WriteBytes(model, testkit::BuildModel(7, testkit::BuildSampleAircraftCode(), o)));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    testkit::CommandResult Cli(const std::string& command, const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " " + command + " " + args);
    }
    std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    viewtest::ObjContent Export(const std::string& more) {
        auto r = Cli("export", ShellQuote(model) + " -o " + ShellQuote((dir / "out.obj").string()) + more);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return viewtest::ReadObj(Read(dir / "out.obj"), Read(dir / "out.mtl"));
    }
};

TEST_F(ViewCli, ViewWritesAWellFormedDrawingBesideTheModel) {
    auto r = Cli("view", ShellQuote(model));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, (dir / "cub.svg").string() + "\n");
    std::string svg = Read(dir / "cub.svg");
    EXPECT_EQ(viewtest::XmlProblem(svg), "");
    EXPECT_NE(svg.find("Isometric"), std::string::npos);
    auto side = Cli("view", ShellQuote(model) + " --from side --flat -o " + ShellQuote((dir / "side.svg").string()));
    ASSERT_EQ(side.exitCode, 0) << side.err;
    std::string one = Read(dir / "side.svg");
    EXPECT_EQ(viewtest::XmlProblem(one), "");
    EXPECT_EQ(one.find("Isometric"), std::string::npos);
}

TEST_F(ViewCli, ExportWritesAnObjThatAStrictReaderAccepts) {
    auto standing = Export("");
    ASSERT_EQ(standing.error, "");
    EXPECT_GT(standing.faces.size(), 20u);
    EXPECT_TRUE(standing.textures.count("Wing.bmp"));
    EXPECT_GT(standing.groups.size(), 5u);
    // Gear up: the legs and wheels (four faces) are gone.
    auto gearUp = Export(" --var '#wheels=0'");
    ASSERT_EQ(gearUp.error, "");
    EXPECT_EQ(gearUp.faces.size() + 4, standing.faces.size());
    // The propeller disc shows at idle, not at full speed (by number).
    auto fast = Export(" --var 74=20000 --var=6e=0");
    EXPECT_EQ(fast.faces.size() + 5, standing.faces.size());
}

TEST_F(ViewCli, HelpWithAModelListsTheVariablesItReads) {
    auto r = Cli("view", ShellQuote(model) + " --help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: quorvel-cli view MODEL"), std::string::npos);
    EXPECT_NE(r.out.find("#wheels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("#proprpm"), std::string::npos) << r.out;
    EXPECT_NE(Cli("export", "--help").out.find("usage: quorvel-cli export MODEL"), std::string::npos);
}

TEST_F(ViewCli, BadUsageAndInputsAreErrors) {
    struct Case {
        const char* command;
        std::string args;
        const char* message;
    };
    const std::string m = ShellQuote(model);
    const Case cases[] = {
        {"view", m + " --var '#nosuch=1'", "is not a variable and a value"},
        {"view", m + " --var", "needs NAME=VALUE"},
        {"view", m + " --from below", "front, side, top or iso"},
        {"view", m + " -o", "needs a file name"},
        {"view", ShellQuote((dir / "none.mdl").string()), "Error Opening .MDL File"},
        {"export", m + " --bogus", "unknown option"},
        {"export", m + " -o " + m, "is the model itself"},
        {"view", m + " -o " + m, "is the model itself"},
        {"export", m + " -o " + ShellQuote((dir / "out.mtl").string()), "cannot hold both"},
    };
    const std::string before = Read(model);
    for (const Case& k : cases) {
        auto r = Cli(k.command, k.args);
        EXPECT_EQ(r.exitCode, 2) << k.args;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.args << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("quorvel-cli: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(Read(model), before);
}

}  // namespace
}  // namespace quorvel
