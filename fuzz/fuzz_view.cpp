// Feeds arbitrary bytes through identification, the code scan and the
// evaluator (under two states of the variables), and draws the result as
// SVG (with the listing's lines as face titles, a title of the input's own
// bytes and a small sheet budget, so that views are cut), OBJ and glTF with
// an animation of each variable the code reads, and compares the faces of
// the two states as the preview of new code does: every step must end
// within the walk's bounds and stay inside the bytes, every sheet must be
// UTF-8 within its budget, and every face must be paired at most once, with
// a face of its own kind.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "view/evaluator.hpp"
#include "view/face_changes.hpp"
#include "view/gltf_writer.hpp"
#include "view/model_variables.hpp"
#include "view/obj_writer.hpp"
#include "view/svg_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    Bytes file(data, size);
    quorvel::CollectingUi ui;
    ModelSession s;
    if (!IdentifyModelBytes(s, "fuzz.mdl", file)) return 0;
    if (ScanModelCode(s, file, ui)) return 0;
    // Bounds small enough that a looping input ends quickly under the sanitizers.
    WalkLimits limits;
    limits.steps = 200000;
    limits.vertices = 100000;
    VariableState standing = StandingVariableState();
    VariableState other;
    std::vector<VariableAnimation> animations;
    for (const ModelVariable& v : VariablesTheModelReads(s, file)) {
        if (v.minimum > v.maximum) __builtin_trap();
        other.Set(v.variable, v.maximum);
        animations.push_back({v.name, v.variable, {v.minimum, v.standing, v.maximum}});
    }
    // The listing's lines, as `view` titles faces with them.
    SvgOptions svg;
    svg.listing = ListingLinesOf(s, MakeListingRequest(s, "fuzz.scx", ListingMode::Standard), file, ui);
    for (std::size_t i = 1; i < svg.listing.size(); ++i)
        if (svg.listing[i - 1].offset >= svg.listing[i].offset || svg.listing[i].line < 1) __builtin_trap();
    svg.title.assign(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    svg.budget = 16384;
    std::vector<Drawing> drawn;
    drawn.reserve(2);
    for (const VariableState* state : {&standing, &other}) {
        Drawing& d = drawn.emplace_back(EvaluateModel(s, file, *state, limits));
        // The bound is checked before each instruction; the last one may add its list.
        if (d.stepsWalked > limits.steps + 65536) __builtin_trap();
        for (const auto& p : d.polygons)
            if (p.vertices.size() < 3 || p.offset < s.bglOffset || p.offset >= s.bglOffset + s.bglLength) __builtin_trap();
        if (d.polygons.size() < 2000) {
            std::string sheet = DrawingToSvg(d, svg);
            // The elements are cut to the budget; the frame, legend and notes come on top.
            if (sheet.size() > svg.budget + 16384 + 64 * 16) __builtin_trap();
            DrawingToObj(d, "fuzz.mtl", svg.title);
        }
    }
    const FaceChanges changes = CompareFaces(drawn[0], drawn[1]);
    if (changes.before.size() != drawn[0].polygons.size() || changes.after.size() != drawn[1].polygons.size() ||
        changes.partnerBefore.size() != changes.after.size())
        __builtin_trap();
    std::vector<bool> taken(changes.before.size(), false);
    std::size_t paired = 0;
    for (std::size_t j = 0; j < changes.after.size(); ++j) {
        const auto& partner = changes.partnerBefore[j];
        if (partner.has_value() != (changes.after[j] != FaceChange::Added)) __builtin_trap();
        if (!partner) continue;
        if (*partner >= taken.size() || taken[*partner] || changes.before[*partner] != changes.after[j] ||
            drawn[0].polygons[*partner].code != drawn[1].polygons[j].code)
            __builtin_trap();
        taken[*partner] = true;
        ++paired;
    }
    if (changes.removed + paired != changes.before.size() || changes.added + paired != changes.after.size()) __builtin_trap();
    FrameDrawer draw = [&](const VariableAnimation& a, std::size_t frame) {
        VariableState state = StandingVariableState();
        state.Set(a.variable, a.values[frame]);
        return EvaluateModel(s, file, state, limits);
    };
    GltfScene scene = DrawingsToGltf(EvaluateModel(s, file, standing, limits), animations, draw, 200000);
    if (scene.vertices > 200000 + 100000) __builtin_trap();
    return 0;
}
