// Assembling the listing of a layout 7 model with about 1 MB of realistic
// code: the whole call (preprocessor, both passes, files), the two passes
// alone over the preprocessed lines in memory, and the preprocessor alone.
// Reports source lines and code bytes (source bytes for the preprocessor)
// per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "large_model.hpp"
#include "library/assembler/SbmPreProc.hpp"
#include "library/assembler/driver.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"

namespace {

using namespace quorvel;
using namespace quorvel::library;

// The listing text is built once and shared by all three benchmarks. `lines` and `codeBytes` feed
// their rate counters. An empty `text` marks a model that did not identify, scan or list
// completely, and each benchmark turns that into a skip.
struct Listing {
    std::string text;
    std::int64_t lines = 0;
    std::int64_t codeBytes = 0;
};

// The function-local static is built on the first call. Each benchmark makes that call before its
// timed loop, so building the model and its listing is never timed. Any failure returns the
// default `Listing`, whose text is empty.
const Listing& LargeListing() {
    static const Listing listing = [] {
        Listing l;
        testkit::ModelOptions o;
        o.fullRoom = false;
        auto model = testkit::BuildModel(7, testkit::BuildLargeModelCode(1000000), o);
        StandardErrorUi ui;
        ModelSession s;
        // `ScanModelCode` signals failure by returning true, the opposite of `IdentifyModelBytes`,
        // so a true result here abandons the listing.
        if (!IdentifyModelBytes(s, "large.mdl", model) || ScanModelCode(s, model, ui))
            return l;
        auto text = BuildSourceListing(s, MakeListingRequest(s, "large.scx", ListingMode::Standard), model, ui);
        if (text.outcome != ListingText::Outcome::Complete) return l;
        l.text = std::move(text.text);
        // The byte rate counts the model's code bytes, taken from the scanned session's
        // `bglLength`, not the size of the listing text.
        l.codeBytes = s.bglLength;
        // Lines are counted as newline characters, so a last line without one is not counted. For
        // example, "a\nb" counts 1.
        for (char c : l.text) l.lines += c == '\n';
        return l;
    }();
    return listing;
}

// Every call creates the folder again if it is missing. Each benchmark removes the folder at its
// end, so the next one needs it back.
std::filesystem::path BenchFolder() {
    auto folder = std::filesystem::temp_directory_path() / "quorvel_bench_assemble";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_AssembleListing(benchmark::State& state) {
    const auto& listing = LargeListing();
    if (listing.text.empty()) {
        state.SkipWithError("the large model does not list");
        return;
    }
    // The source is written once before the loop. Each iteration hands `AssembleSource` only the
    // path, so its file reads and writes are inside the timed work.
    auto source = BenchFolder() / "large.scx";
    std::ofstream(source, std::ios::binary) << listing.text;
    StandardErrorUi ui;
    for (auto _ : state) {
        if (!AssembleSource(source.string(), ui)) {
            state.SkipWithError("the listing does not assemble");
            return;
        }
    }
    // Bytes per second are code bytes. `kIsIterationInvariantRate` multiplies `lines` by the
    // iteration count and divides by the time, so the counter is lines per second.
    state.SetBytesProcessed(state.iterations() * listing.codeBytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(listing.lines), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_AssembleListing)->Unit(benchmark::kMillisecond);

// The whole assembly in memory: no file read or written.
void BM_AssembleText(benchmark::State& state) {
    const auto& listing = LargeListing();
    if (listing.text.empty()) {
        state.SkipWithError("the large model does not list");
        return;
    }
    // The file paths are derived from a source path in the bench folder, but this benchmark writes
    // no file there and passes the text directly.
    const auto files = FilesForSource((BenchFolder() / "large.scx").string());
    StandardErrorUi ui;
    for (auto _ : state) {
        // Each iteration gets a fresh `AssemblyState`, so no result of an earlier iteration can
        // carry over.
        AssemblyState s;
        if (!AssembleText(listing.text, files, ui, s)) {
            state.SkipWithError("the listing does not assemble");
            return;
        }
        benchmark::DoNotOptimize(s.output.data());
    }
    state.SetBytesProcessed(state.iterations() * listing.codeBytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(listing.lines), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_AssembleText)->Unit(benchmark::kMillisecond);

// The preprocessor alone: the source text to the .ppf text.
void BM_PreprocessOnly(benchmark::State& state) {
    const auto& listing = LargeListing();
    if (listing.text.empty()) {
        state.SkipWithError("the large model does not list");
        return;
    }
    // Appending an empty component gives the folder with a trailing separator, for example
    // "/tmp/quorvel_bench_assemble/".
    const std::string folder = (BenchFolder() / "").string();
    for (auto _ : state) {
        AssemblyState s;
        ResetAssemblyState(s);
        auto text = PreprocessText(s, folder, listing.text);
        // `PreprocessText` returns only the text, so failure is read from the state's
        // `errorCount`.
        if (s.errorCount != 0) {
            state.SkipWithError("the listing does not preprocess");
            return;
        }
        benchmark::DoNotOptimize(text.data());
    }
    // Here the rate is source bytes (the listing text's size), not code bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(listing.text.size()));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(listing.lines), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_PreprocessOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
