// Evaluating the drawing code of a layout 7 model with about 1 MB of code,
// beside listing the same model: a view must not cost more than a listing.
// Both work on a model already opened (identified and scanned) in memory.
#include <benchmark/benchmark.h>

#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "large_model.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"
#include "view/evaluator.hpp"
#include "view/face_changes.hpp"
#include "view/gltf_writer.hpp"
#include "view/obj_writer.hpp"
#include "view/svg_writer.hpp"

namespace {

using namespace quorvel;

struct Opened {
    std::vector<std::uint8_t> file;
    ModelSession session;
    bool ok = false;
};

const Opened& LargeModel() {
    static const Opened opened = [] {
        Opened o;
        testkit::ModelOptions mo;
        mo.fullRoom = false;
        o.file = testkit::BuildModel(7, testkit::BuildLargeModelCode(1000000), mo);
        StandardErrorUi ui;
        o.ok = IdentifyModelBytes(o.session, "large.mdl", o.file) &&
               !ScanModelCode(o.session, o.file, ui);
        return o;
    }();
    return opened;
}

void BM_Evaluate(benchmark::State& state) {
    const Opened& m = LargeModel();
    if (!m.ok) return state.SkipWithError("the large model does not open");
    const VariableState vars = StandingVariableState();
    std::size_t faces = 0;
    for (auto _ : state) {
        Drawing d = EvaluateModel(m.session, m.file, vars);
        if (d.end != WalkEnd::Complete) return state.SkipWithError("the walk did not complete");
        faces = d.polygons.size();
        benchmark::DoNotOptimize(d.polygons.data());
    }
    state.counters["faces"] = static_cast<double>(faces);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.session.bglLength));
}
BENCHMARK(BM_Evaluate)->Unit(benchmark::kMillisecond);

void BM_List(benchmark::State& state) {
    const Opened& m = LargeModel();
    if (!m.ok) return state.SkipWithError("the large model does not open");
    StandardErrorUi ui;
    ListingRequest r = MakeListingRequest(m.session, "large.scx", ListingMode::Standard);
    for (auto _ : state) {
        ListingText t = BuildSourceListing(m.session, r, m.file, ui);
        benchmark::DoNotOptimize(t.text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(m.session.bglLength));
}
BENCHMARK(BM_List)->Unit(benchmark::kMillisecond);

// What the preview of new code adds to the two walks: pairing the faces of
// the model's code with those of the new code, unchanged (every face found
// by its place) and moved (every face paired by kind and order).
void BM_CompareFaces(benchmark::State& state) {
    const Opened& m = LargeModel();
    if (!m.ok) return state.SkipWithError("the large model does not open");
    const Drawing before = EvaluateModel(m.session, m.file, StandingVariableState());
    Drawing after = before;
    if (state.range(0) == 1)
        for (DrawnPolygon& p : after.polygons)
            for (DrawnVertex& v : p.vertices) v.at.y += 0.25;
    for (auto _ : state) {
        FaceChanges c = CompareFaces(before, after);
        benchmark::DoNotOptimize(c.after.data());
    }
    state.counters["faces"] = static_cast<double>(before.polygons.size());
}
BENCHMARK(BM_CompareFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the view and export commands add after the walk.
void BM_WriteSvgAndObj(benchmark::State& state) {
    const Opened& m = LargeModel();
    if (!m.ok) return state.SkipWithError("the large model does not open");
    Drawing d = EvaluateModel(m.session, m.file, StandingVariableState());
    for (auto _ : state) {
        std::string svg = DrawingToSvg(d, {});
        ObjFiles obj = DrawingToObj(d, "large.mtl", "large");
        benchmark::DoNotOptimize(svg.data());
        benchmark::DoNotOptimize(obj.obj.data());
    }
}
BENCHMARK(BM_WriteSvgAndObj)->Unit(benchmark::kMillisecond);

// The listing's line of each instruction, which `view` titles faces with: a
// listing written and dropped.
void BM_ListingLines(benchmark::State& state) {
    const Opened& m = LargeModel();
    if (!m.ok) return state.SkipWithError("the large model does not open");
    StandardErrorUi ui;
    ListingRequest r = MakeListingRequest(m.session, "large.scx", ListingMode::Standard);
    for (auto _ : state) {
        auto lines = ListingLinesOf(m.session, r, m.file, ui);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ListingLines)->Unit(benchmark::kMillisecond);

// A glTF of the standing drawing and one animation of five frames.
void BM_WriteGltf(benchmark::State& state) {
    const Opened& m = LargeModel();
    if (!m.ok) return state.SkipWithError("the large model does not open");
    const Drawing standing = EvaluateModel(m.session, m.file, StandingVariableState());
    const std::vector<VariableAnimation> wheels = {{"#wheels", 0x6E, {0, 4096, 8192, 12288, 16384}}};
    FrameDrawer draw = [&](const VariableAnimation& a, std::size_t frame) {
        VariableState s = StandingVariableState();
        s.Set(a.variable, a.values[frame]);
        return EvaluateModel(m.session, m.file, s);
    };
    for (auto _ : state) {
        GltfScene scene = DrawingsToGltf(standing, wheels, draw);
        benchmark::DoNotOptimize(scene.json.data());
    }
}
BENCHMARK(BM_WriteGltf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
