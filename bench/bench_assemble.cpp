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
#include "library/assembler/Bgl1stPass.hpp"
#include "library/assembler/Bgl2ndPass.hpp"
#include "library/assembler/SbmPreProc.hpp"
#include "library/assembler/driver.hpp"
#include "library/assembler/tokenizer.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"

namespace {

using namespace quorvel;
using namespace quorvel::library;

struct Listing {
    std::string text;
    std::int64_t lines = 0;
    std::int64_t codeBytes = 0;
};

const Listing& LargeListing() {
    static const Listing listing = [] {
        Listing l;
        testkit::ModelOptions o;
        o.fullRoom = false;
        auto model = testkit::BuildModel(7, testkit::BuildLargeModelCode(1000000), o);
        StandardErrorUi ui;
        auto noChecker = [](const std::string&) { return false; };
        ModelSession s;
        if (!IdentifyModelBytes(s, "large.mdl", model, ui, noChecker) || !ScanModelCode(s, model, ui, noChecker))
            return l;
        auto text = BuildSourceListing(s, MakeListingRequest(s, "large.scx", ListingMode::Standard), model, ui);
        if (text.outcome != ListingText::Outcome::Complete) return l;
        l.text = std::move(text.text);
        l.codeBytes = s.bglLength;
        for (char c : l.text) l.lines += c == '\n';
        return l;
    }();
    return listing;
}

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
    auto source = BenchFolder() / "large.scx";
    std::ofstream(source, std::ios::binary) << listing.text;
    StandardErrorUi ui;
    for (auto _ : state) {
        if (!AssembleSource(source.string(), ui)) {
            state.SkipWithError("the listing does not assemble");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * listing.codeBytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(listing.lines), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_AssembleListing)->Unit(benchmark::kMillisecond);

using StatementFn = int (*)(AssemblyState&, char, const std::string&);

// One pass the way the driver runs it: the lines are lent to the reader.
bool RunPass(AssemblyState& s, LineReader& lines, StatementFn statement) {
    s.input = std::move(lines);
    s.input.Rewind();
    s.lineNumber = 0;
    s.locationCounter = 0;
    bool ok = true;
    while (ok && !s.input.AtEnd()) {
        bool normal = s.input.IsNormal(s.input.next);
        std::string_view raw = s.input.TakeView();
        ++s.lineNumber;
        SourceLine line = normal ? ReadNormalisedSourceLine(s, raw) : ReadSourceLine(s, raw);
        if (line.empty) continue;
        ok = statement(s, line.firstChar, line.keyword) != 0;
    }
    lines = std::move(s.input);
    s.input = LineReader{};
    return ok;
}

// The two passes over the preprocessed lines, without files.
void BM_PassesOnly(benchmark::State& state) {
    const auto& listing = LargeListing();
    if (listing.text.empty()) {
        state.SkipWithError("the large model does not list");
        return;
    }
    auto folder = BenchFolder();
    auto source = folder / "large.scx";
    std::ofstream(source, std::ios::binary) << listing.text;
    AssemblyState pre;
    ResetAssemblyState(pre);
    auto text = PreprocessToText(pre, (folder / "").string(), source.string());
    LineReader lines;
    lines.ViewText(text.text);
    lines.normalForm = text.normalForm;
    lines.lineEnds = text.lineEnds;
    const auto lineCount = static_cast<double>(LineViews(text).size());
    for (auto _ : state) {
        AssemblyState s;
        ResetAssemblyState(s);
        s.output.reserve(static_cast<std::size_t>(listing.codeBytes) + 16);
        if (!RunPass(s, lines, FirstPassStatement) || !RunPass(s, lines, SecondPassStatement)) {
            state.SkipWithError("a statement was rejected");
            return;
        }
        benchmark::DoNotOptimize(s.output.data());
    }
    state.SetBytesProcessed(state.iterations() * listing.codeBytes);
    state.counters["lines/s"] = benchmark::Counter(lineCount,
                                                   benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PassesOnly)->Unit(benchmark::kMillisecond);

// The preprocessor alone: reading the source and building the .ppf text.
void BM_PreprocessOnly(benchmark::State& state) {
    const auto& listing = LargeListing();
    if (listing.text.empty()) {
        state.SkipWithError("the large model does not list");
        return;
    }
    auto folder = BenchFolder();
    auto source = folder / "large.scx";
    std::ofstream(source, std::ios::binary) << listing.text;
    for (auto _ : state) {
        AssemblyState s;
        ResetAssemblyState(s);
        auto text = PreprocessToText(s, (folder / "").string(), source.string());
        if (!text.sourceRead || s.errorCount != 0) {
            state.SkipWithError("the listing does not preprocess");
            return;
        }
        benchmark::DoNotOptimize(text.text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(listing.text.size()));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(listing.lines), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreprocessOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
