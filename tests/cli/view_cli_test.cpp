/*
 * Checks the CLI's view and export commands on a sample model that each test builds in its own
 * temporary folder. The results are checked by the test helpers that read XML, OBJ/MTL and glTF,
 * and by xmllint or assimp when these are installed. SetUp writes the model, Cli runs the shared
 * binary with already-quoted arguments, and Export runs one export to out.obj and parses it
 * together with out.mtl. SmallModel wraps a few lines of builder code into a complete model, so
 * edge cases such as endless loops, huge fan-outs and deep call chains can replace the sample's
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../view/gltf_check.hpp"
#include "../view/obj_reader.hpp"
#include "../view/xml_check.hpp"
#include "code_builder.hpp"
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
        // Unlike the shell fixture, the folder is not emptied first. The model file is simply
        // overwritten on each SetUp.
        std::filesystem::create_directories(dir);
        testkit::ModelOptions o;
        o.fullRoom = false;
        model = (dir / "cub.mdl").string();
        // A failed ASSERT here stops the test before its body runs, so no test ever works on a
        // missing model.
        ASSERT_TRUE(testkit::WriteBytes(model, testkit::BuildModel(7, testkit::BuildSampleAircraftCode(), o)));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // command and args are joined as raw shell text, so every path in args must already go through
    // ShellQuote.
    testkit::CommandResult Cli(const std::string& command, const std::string& args) {
        return RunCommand(ShellQuote(testkit::CliPath()) + " " + command + " " + args);
    }
    // Reads the file byte for byte. A file that cannot be opened yields an empty string, which the
    // checks then report as wrong content.
    std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // more is appended right after the quoted output path, so it must begin with a space. The MTL
    // name out.mtl is the one the test expects export to write beside out.obj.
    viewtest::ObjContent Export(const std::string& more) {
        auto r = Cli("export", ShellQuote(model) + " -o " + ShellQuote((dir / "out.obj").string()) + more);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return viewtest::ReadObj(Read(dir / "out.obj"), Read(dir / "out.mtl"));
    }
};

TEST_F(ViewCli, ViewWritesAWellFormedDrawingBesideTheModel) {
    auto r = Cli("view", ShellQuote(model));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With no -o, the drawing goes beside the model under the model's name with .svg, and its path
    // is the only line printed.
    EXPECT_EQ(r.out, (dir / "cub.svg").string() + "\n");
    std::string svg = Read(dir / "cub.svg");
    EXPECT_EQ(viewtest::XmlProblem(svg), "");
    EXPECT_NE(svg.find("Isometric"), std::string::npos);
    auto side = Cli("view", ShellQuote(model) + " --from side --flat -o " + ShellQuote((dir / "side.svg").string()));
    ASSERT_EQ(side.exitCode, 0) << side.err;
    std::string one = Read(dir / "side.svg");
    EXPECT_EQ(viewtest::XmlProblem(one), "");
    // Choosing one view with --flat leaves out the isometric view that the default drawing
    // contains.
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
    // The difference is exact: setting #wheels to 0 removes exactly the four gear faces and
    // nothing else.
    EXPECT_EQ(gearUp.faces.size() + 4, standing.faces.size());
    // The propeller disc shows at idle, not at full speed (by number).
    auto fast = Export(" --var 74=20000 --var=6e=0");
    EXPECT_EQ(fast.faces.size() + 5, standing.faces.size());
}

// A small model whose main code is `main` after the scale and the three
// points of a triangle.
std::vector<std::uint8_t> SmallModel(void (*main)(testkit::CodeBuilder&)) {
    // The model's code applies the perspective, scales and calls "main", then returns. The code at
    // label "main" loads three points, runs the caller's code, and the Return at the end closes
    // it.
    testkit::CodeBuilder c;
    c.Perspective().SetScaleX("scaled", 0, 0, 8).Label("scaled").PbhCall("main", 0x1C).Return().Label("main");
    c.Points(0, {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}});
    // Cases pass capture-less lambdas, which convert to this plain function pointer.
    main(c);
    c.Return();
    testkit::ModelOptions o;
    o.fullRoom = false;
    return testkit::BuildModel(7, c.Build(), o);
}

// command -v is a shell builtin and exits 0 only when the tool is found, so optional checks run
// only on machines that have the tool.
bool HaveTool(const char* name) { return RunCommand(std::string("command -v ") + name).exitCode == 0; }

// Code that loops, calls that fan out 2^40 times and a call chain too deep
// give small, valid drawings in a moment, with a warning that says which.
TEST_F(ViewCli, LoopsFanOutsAndDeepCallsGiveSmallDrawingsWithAWarning) {
    struct Case {
        const char* what;
        void (*main)(testkit::CodeBuilder&);
        const char* warning;
        // Faces in one view. The check below counts <polygon elements across the whole drawing and
        // expects four times this number.
        std::size_t faces;  // per view
    };
    const Case cases[] = {
        {"200 dots in a loop",
         [](testkit::CodeBuilder& c) {
             c.Label("again");
             // Two hundred point records, then a jump back to "again". Points draw no polygons, so
             // this case expects 0 faces.
             for (std::int16_t k = 0; k < 200; ++k) c.Op(0x37).Int16(k).Int16(k % 17).Int16(0);
             c.Jump("again");
         },
         "the code loops at", 0},
        {"a looping polygon",
         [](testkit::CodeBuilder& c) { c.Label("again").Poly(0, 0, 32767, 0, {0, 1, 2}).Jump("again"); },
         "the code loops at", 1},
        {"calls that fan out",
         [](testkit::CodeBuilder& c) {
             c.Call("r0").Return();
             // Each r<k> calls r<k+1> twice, so reaching r40 directly would take 2^40 calls. The
             // expected single face shows the one triangle is drawn once.
             for (int k = 0; k < 40; ++k)
                 c.Label("r" + std::to_string(k)).Call("r" + std::to_string(k + 1)).Call("r" + std::to_string(k + 1)).Return();
             c.Label("r40").Poly(0, 0, 32767, 0, {0, 1, 2});
         },
         "fan out too far", 1},
        {"63 nested calls",
         [](testkit::CodeBuilder& c) {
             c.Poly(0, 0, 32767, 0, {0, 1, 2}).Call("c0").Return();
             // The polygons are in main, in c0 to c62 and in c63: 65 in all. The expected 64 faces
             // and "1 call passed over" show that the last call, to c63, is skipped.
             for (int k = 0; k < 63; ++k)
                 c.Label("c" + std::to_string(k)).Poly(0, 0, 32767, 0, {0, 2, 1}).Call("c" + std::to_string(k + 1)).Return();
             c.Label("c63").Poly(0, 0, 32767, 0, {0, 1, 2});
         },
         "calls nest too deeply: 1 call passed over", 64},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(testkit::WriteBytes(model, SmallModel(k.main))) << k.what;
        auto r = Cli("view", ShellQuote(model) + " -o " + ShellQuote((dir / "out.svg").string()));
        ASSERT_EQ(r.exitCode, 0) << k.what << r.err;
        EXPECT_NE(r.err.find(k.warning), std::string::npos) << k.what << ": " << r.err;
        std::string svg = Read(dir / "out.svg");
        // The 200,000-byte limit shows that the loop or repetition was cut short rather than drawn
        // many times.
        EXPECT_LT(svg.size(), 200'000u) << k.what;
        EXPECT_EQ(viewtest::XmlProblem(svg), "") << k.what;
        std::size_t faces = 0;
        for (auto at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++faces;
        EXPECT_EQ(faces, 4 * k.faces) << k.what;
    }
}

// A model named with bytes that are not UTF-8 (Latin-1 here) still draws as
// XML a reader accepts; an OBJ named with a line break keeps its mtllib line.
TEST_F(ViewCli, ForeignAndBrokenFileNames) {
    const std::filesystem::path latin = dir / "caf\xE9.mdl";
    std::filesystem::copy_file(model, latin);
    auto r = Cli("view", ShellQuote(latin.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::filesystem::path svg = dir / "caf\xE9.svg";
    EXPECT_EQ(viewtest::XmlProblem(Read(svg)), "");
    // The name inside the drawing carries the Latin-1 byte as the UTF-8 replacement character, so
    // the XML text stays valid even though the file name itself keeps the raw byte.
    EXPECT_NE(Read(svg).find("caf\xEF\xBF\xBD.mdl"), std::string::npos);
    if (HaveTool("xmllint")) {
        auto lint = RunCommand("xmllint --noout " + ShellQuote(svg.string()));
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
    }

    const std::filesystem::path obj = dir / "two\nlines.obj";
    auto e = Cli("export", ShellQuote(model) + " -o " + ShellQuote(obj.string()));
    ASSERT_EQ(e.exitCode, 0) << e.err;
    // The newline in the output name becomes "_" in the MTL name, and export prints the MTL path
    // it used.
    EXPECT_NE(e.out.find((dir / "two_lines.mtl").string()), std::string::npos) << e.out;
    auto content = viewtest::ReadObj(Read(obj), Read(dir / "two_lines.mtl"));
    EXPECT_EQ(content.error, "");
    // The mtllib line stays a single line because the name it references has no line break.
    EXPECT_NE(Read(obj).find("\nmtllib two_lines.mtl\n"), std::string::npos);
}

// The sample and a model of dots alone, read by a third-party importer: the
// faces, lines and points all arrive.
TEST_F(ViewCli, AThirdPartyReaderImportsTheExport) {
    if (!HaveTool("assimp")) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
    // Exports to out.obj and then runs assimp from inside the folder, so the mtllib file name in
    // the OBJ resolves next to it.
    auto info = [&](const std::string& args) {
        auto e = Cli("export", args + " -o " + ShellQuote((dir / "out.obj").string()));
        EXPECT_EQ(e.exitCode, 0) << e.err;
        return RunCommand("cd " + ShellQuote(dir.string()) + " && assimp info out.obj");
    };
    auto sample = info(ShellQuote(model));
    ASSERT_EQ(sample.exitCode, 0) << sample.out << sample.err;
    EXPECT_NE(sample.out.find("Primitive Types:    triangles"), std::string::npos) << sample.out;

    // A model with no polygons at all, only point and line records, so the importer must report
    // points and lines rather than triangles.
    ASSERT_TRUE(testkit::WriteBytes((dir / "dots.mdl").string(), SmallModel([](testkit::CodeBuilder& c) {
        c.Op(0x37).Int16(0).Int16(0).Int16(0).Op(0x37).Int16(256).Int16(0).Int16(0);
        c.Op(0x0F).Int16(0).Op(0x10).Int16(2);
    })));
    auto dots = info(ShellQuote((dir / "dots.mdl").string()));
    ASSERT_EQ(dots.exitCode, 0) << dots.out << dots.err;
    EXPECT_NE(dots.out.find("points"), std::string::npos) << dots.out;
    EXPECT_NE(dots.out.find("lines"), std::string::npos) << dots.out;
}

// The gear's travel as a glTF 2.0 animation, read back by our own check and
// by a third-party importer; or, without glTF, one OBJ per frame.
TEST_F(ViewCli, ExportWritesTheAnimationTheCodeMakes) {
    const std::string gltf = (dir / "cub.gltf").string();
    // The .gltf extension of the -o path selects glTF output. The only line printed is that path.
    auto r = Cli("export", ShellQuote(model) + " -o " + ShellQuote(gltf));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, gltf + "\n");
    auto g = viewtest::ReadGltf(Read(gltf));
    ASSERT_EQ(g.error, "");
    ASSERT_EQ(g.root["animations"].items.size(), 1u);
    // The single animation is named after the variable it moves, #wheels, which the sample's code
    // reads.
    EXPECT_EQ(g.root["animations"][0]["name"].text, "#wheels");
    if (HaveTool("assimp")) {
        auto info = RunCommand("assimp info " + ShellQuote(gltf));
        ASSERT_EQ(info.exitCode, 0) << info.out << info.err;
        EXPECT_NE(info.out.find("Animations:         1"), std::string::npos) << info.out;
    }

    // Instead of glTF, --animate with --frames 2 writes one OBJ/MTL pair per frame. The names add
    // "-wheels-N" to "out": the variable name without its "#".
    auto frames = Cli("export", ShellQuote(model) + " --animate '#wheels' --frames 2 -o " +
                                    ShellQuote((dir / "out.obj").string()));
    ASSERT_EQ(frames.exitCode, 0) << frames.err;
    auto up = viewtest::ReadObj(Read(dir / "out-wheels-1.obj"), Read(dir / "out-wheels-1.mtl"));
    auto down = viewtest::ReadObj(Read(dir / "out-wheels-2.obj"), Read(dir / "out-wheels-2.mtl"));
    ASSERT_EQ(up.error, "");
    ASSERT_EQ(down.error, "");
    // Frame 1 has four fewer faces than frame 2, the same four gear faces that '#wheels=0' removed
    // in the export test.
    EXPECT_EQ(up.faces.size() + 4, down.faces.size());
}

TEST_F(ViewCli, HelpWithAModelListsTheVariablesItReads) {
    // When --help comes with a model, the usage text lists the variables that model's code reads.
    auto r = Cli("view", ShellQuote(model) + " --help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: quorvel-cli view MODEL"), std::string::npos);
    EXPECT_NE(r.out.find("#wheels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("#proprpm"), std::string::npos) << r.out;
    EXPECT_NE(Cli("export", "--help").out.find("usage: quorvel-cli export MODEL"), std::string::npos);
}

// Each case must exit 2 with an error that starts with "quorvel-cli: " and contains the given
// text. Only part of the message is matched, so the wording around it can change.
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
        {"export", m + " --frames 1", "from 2 to 33"},
        {"export", m + " --frames x", "from 2 to 33"},
        {"export", m + " --animate '#nosuch'", "is not a variable"},
    };
    // The model's bytes are compared before and after all cases, so that a bad -o pointing at the
    // model itself, or any other refusal, never alters it.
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
