// Writes the bundled sample models (a small aircraft in several container
// layouts) into the folder given on the command line.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/tool_args.hpp"
#include "input/identify.hpp"
#include "model_builder.hpp"
#include "sample_aircraft.hpp"

using namespace quorvel;
using namespace quorvel::testkit;

int main(int argc, char** argv) {
    auto args = ReadToolArgs(argc, argv, "make_samples",
                             "FOLDER\nWrites the bundled sample models (one aircraft in six layouts) into FOLDER.", 1, 1);
    if (args.exitCode >= 0) return args.exitCode;
    std::filesystem::path dir = args.operands[0];
    // Succeeds when the folder already exists. This overload throws std::filesystem::error on
    // failure.
    std::filesystem::create_directories(dir);
    struct Sample {
        int layout;
        const char* name;
        // Chooses, for each layout, whether the sample code includes a LoadBitMap instruction.
        bool loadBitmap;
    } samples[] = {
        {2, "cub_aafconv98.mdl", false},   {3, "cub_animator.mdl", false}, {6, "cub_fsds_short.mdl", true},
        {7, "cub_fsds_long.mdl", true},    {9, "cub_custom98.mdl", false}, {11, "cub_fs2002.mdl", true},
    };
    for (const auto& s : samples) {
        SampleOptions so;
        so.withLoadBitmap = s.loadBitmap;
        // The code is rebuilt for each sample because the options can differ.
        auto code = BuildSampleAircraftCode(so);
        ModelOptions mo;
        mo.name = "cub";
        auto model = BuildModel(s.layout, code, mo);
        // Layouts 6 and 7 are layout 3 files until the scan reads byte 4102.
        int expected = (s.layout == 6 || s.layout == 7) ? 3 : s.layout;
        auto match = MatchLayout(model);
        // Each model is identified before it is written. A wrong layout, or an end test that ran
        // and failed, stops the run with exit code 1 and leaves the files already written in
        // place.
        if (match.mdlFormat != expected || (match.endTested && !match.endTestPassed)) {
            std::fprintf(stderr, "make_samples: %s does not identify as layout %d\n", s.name, expected);
            return 1;
        }
        auto path = (dir / s.name).string();
        // A failed write also ends with exit code 1.
        if (!WriteBytes(path, model)) {
            std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
