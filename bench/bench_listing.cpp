// Scan and listing of a layout 7 model with about 1 MB of realistic code,
// all in memory; reports bytes of code per second.
#include <benchmark/benchmark.h>

#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "large_model.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"

namespace {

using namespace quorvel;

// The model is built once, on the first call, and both benchmarks read it from here. `fullRoom` is
// false, as in the other large-model benchmarks.
const std::vector<std::uint8_t>& LargeModel() {
    static const std::vector<std::uint8_t> model = [] {
        testkit::ModelOptions o;
        o.fullRoom = false;
        return testkit::BuildModel(7, testkit::BuildLargeModelCode(1000000), o);
    }();
    return model;
}

// Succeeds only when identification succeeds and the scan returns false, since a true return from
// `ScanModelCode` means failure.
bool Open(ModelSession& s, UiPort& ui) {
    return IdentifyModelBytes(s, "large.mdl", LargeModel()) &&
           !ScanModelCode(s, LargeModel(), ui);
}

// Each iteration times identification, the scan and the listing with a fresh session.
void BM_ScanAndList(benchmark::State& state) {
    StandardErrorUi ui;
    std::int64_t codeBytes = 0;
    for (auto _ : state) {
        ModelSession s;
        if (!Open(s, ui)) {
            state.SkipWithError("the large model does not open");
            return;
        }
        ListingText t = BuildSourceListing(s, MakeListingRequest(s, "large.scx", ListingMode::Standard), LargeModel(), ui);
        if (t.outcome != ListingText::Outcome::Complete) {
            state.SkipWithError("the large model does not list");
            return;
        }
        benchmark::DoNotOptimize(t.text.data());
        // The session lives inside the loop, so its code length is copied out for the byte rate
        // after the loop.
        codeBytes = s.bglLength;
    }
    state.SetBytesProcessed(state.iterations() * codeBytes);
}
BENCHMARK(BM_ScanAndList)->Unit(benchmark::kMillisecond);

// The session and the request are made once, so only `BuildSourceListing` is timed, each time
// against the same session. The listing's outcome is not checked here.
void BM_ListOnly(benchmark::State& state) {
    StandardErrorUi ui;
    ModelSession s;
    if (!Open(s, ui)) {
        state.SkipWithError("the large model does not open");
        return;
    }
    ListingRequest r = MakeListingRequest(s, "large.scx", ListingMode::Standard);
    for (auto _ : state) {
        ListingText t = BuildSourceListing(s, r, LargeModel(), ui);
        benchmark::DoNotOptimize(t.text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.bglLength));
}
BENCHMARK(BM_ListOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
