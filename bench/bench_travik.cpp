// The model checker's walk over a long FSDS model of up to 1 MB of code held
// in memory, and a whole check: read, walk, log file. The checker does not
// know the FS2000 lists in this code, so its log is long: that is part of
// what is measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "scripted_ui.hpp"
#include "large_model.hpp"
#include "library/checker/travik.hpp"
#include "model_builder.hpp"

namespace {

using namespace quorvel;

void BM_CheckerWalk(benchmark::State& state) {
    const auto code = testkit::BuildLargeModelCode(static_cast<std::size_t>(state.range(0)));
    testkit::ModelOptions options;
    options.fullRoom = false;  // the walk's own stop rules, not the zero fill, end it
    const auto file = testkit::BuildModel(7, code, options);
    std::size_t lines = 0;
    for (auto _ : state) {
        travik::WalkResult r = travik::WalkModel(file);
        lines = r.lines.size();
        benchmark::DoNotOptimize(r.lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(code.size()));
    state.counters["logLines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CheckerWalk)->Arg(64 * 1024)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The window's check as a whole, with the model and the log on disk.
void BM_CheckerFormShow(benchmark::State& state) {
    const auto code = testkit::BuildLargeModelCode(1000000);
    const auto dir = std::filesystem::temp_directory_path() / "bench_travik";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "large.mdl").string();
    testkit::WriteBytes(path, testkit::BuildModel(7, code));
    const std::string logFolder = dir.string() + std::string(1, std::filesystem::path::preferred_separator);
    ScriptedUi ui;
    for (auto _ : state) {
        travik::TTravikForm form(path, ui, logFolder);
        form.FormShow();
        if (form.Outcome() != travik::CheckOutcome::Checked) {
            state.SkipWithError("check failed");
            break;
        }
        benchmark::DoNotOptimize(form.RichEdit1.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(code.size()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CheckerFormShow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
