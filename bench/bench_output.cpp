// Writing models: the in-memory build of an updated long FSDS model, of a
// RIFF model whose code chunk grows, and of a new layout 7 model; and the
// whole update command with its file writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "scripted_ui.hpp"
#include "model_builder.hpp"
#include "output/model_location.hpp"
#include "output/new_model.hpp"
#include "output/prototype_files.hpp"
#include "output/update_in_place.hpp"
#include "output_fixtures.hpp"

namespace {

using namespace quorvel;

// The model always holds 1000 bytes of code, and `range(0)` is the length of the replacing code.
// With Arg 1000000, 1000 bytes become 1,000,000. The rate counts the original model's size.
void BM_BuildUpdatedLayout7(benchmark::State& state) {
    const auto model = testkit::BuildModel(7, testkit::CodeOfLength(1000));
    const auto code = testkit::CodeOfLength(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ModelBuild b = BuildUpdatedModel(model, 7, code);
        benchmark::DoNotOptimize(b.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(model.size()));
}
BENCHMARK(BM_BuildUpdatedLayout7)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Layout 11 is the RIFF model. Both arguments exceed its 1000 code bytes, so the code chunk always
// grows. The rate counts the new code's bytes.
void BM_BuildUpdatedRiffGrowing(benchmark::State& state) {
    const auto model = testkit::BuildModel(11, testkit::CodeOfLength(1000));
    const auto code = testkit::CodeOfLength(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ModelBuild b = BuildUpdatedModel(model, 11, code);
        benchmark::DoNotOptimize(b.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(code.size()));
}
BENCHMARK(BM_BuildUpdatedRiffGrowing)->Arg(64 * 1024)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The prototype is built once outside the loop. No byte count is set, so only the time is
// reported.
void BM_BuildNewLayout7(benchmark::State& state) {
    const auto prototype = BuildPrototypeFile(*PrototypeShapeFor(7));
    const auto code = testkit::CodeOfLength(1000000);
    for (auto _ : state) {
        ModelBuild b = BuildNewModel(prototype, 7, code, std::nullopt);
        benchmark::DoNotOptimize(b.bytes.data());
    }
}
BENCHMARK(BM_BuildNewLayout7)->Unit(benchmark::kMicrosecond);

// Read model and .bgl, build, back up, replace: the command as the user runs it.
void BM_UpdateCommandLayout7(benchmark::State& state) {
    // The model and the .bgl file are written once. Every iteration updates the same model file
    // again, through a session located once.
    const auto dir = std::filesystem::temp_directory_path() / "bench_output";
    std::filesystem::create_directories(dir);
    const std::string model = (dir / "long.mdl").string();
    const std::string bgl = (dir / "long.bgl").string();
    testkit::WriteBytes(model, testkit::BuildModel(7, testkit::CodeOfLength(1000)));
    testkit::WriteBytes(bgl, testkit::BuildBglFile(testkit::CodeOfLength(1000000)));
    ModelSession s;
    LoadModelLocation(s, model);
    for (auto _ : state) {
        // The UI is made fresh in each iteration, so the single Yes answer is available to every
        // update.
        ScriptedUi ui;
        ui.answers = {MessageAnswer::Yes};
        OutputOutcome o = UpdateModelInPlace(s, bgl, ui);
        if (o.status != OutputStatus::Done) state.SkipWithError("update failed");
    }
    // Removes the model, the .bgl file and whatever the updates left in the folder.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpdateCommandLayout7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
