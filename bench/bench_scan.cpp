// Scanning a long FSDS model of about 1 MB of code: identification and the
// code walk over the bytes in memory.
#include <benchmark/benchmark.h>

#include "scripted_ui.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "large_model.hpp"
#include "model_builder.hpp"

namespace {

using namespace quorvel;

// `range(0)` sets the code length. The same session and UI are reused across iterations, and the
// counters after the loop are read from the last scan's session.
void BM_ScanLargeModel(benchmark::State& state) {
    const auto code = testkit::BuildLargeModelCode(static_cast<std::size_t>(state.range(0)));
    const auto file = testkit::BuildModel(7, code);
    ModelSession session;
    ScriptedUi ui;
    for (auto _ : state) {
        bool ok = IdentifyModelBytes(session, "large.mdl", file) &&
                  !ScanModelCode(session, file, ui);
        if (!ok) {
            state.SkipWithError("scan failed");
            break;
        }
        benchmark::DoNotOptimize(session.TargetCount());
    }
    // The rate counts the generated code's bytes, not the whole model file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(code.size()));
    state.counters["instructions"] = session.CommandCount() - 1;
    state.counters["targets"] = session.callsBeforePrune;
    state.counters["parts"] = static_cast<double>(session.parts.size());
}
BENCHMARK(BM_ScanLargeModel)->Arg(64 * 1024)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
