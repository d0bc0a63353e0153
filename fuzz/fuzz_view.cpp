// Feeds arbitrary bytes through identification, the code scan and the
// evaluator (under two states of the variables), and draws the result as
// SVG and OBJ: every step must end within the walk's bounds and stay inside
// the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "view/evaluator.hpp"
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
    for (const ModelVariable& v : VariablesTheModelReads(s, file)) {
        if (v.minimum > v.maximum) __builtin_trap();
        other.Set(v.variable, v.maximum);
    }
    for (const VariableState* state : {&standing, &other}) {
        Drawing d = EvaluateModel(s, file, *state, limits);
        // The bound is checked before each instruction; the last one may add its list.
        if (d.stepsWalked > limits.steps + 65536) __builtin_trap();
        for (const auto& p : d.polygons)
            if (p.vertices.size() < 3 || p.offset < s.bglOffset || p.offset >= s.bglOffset + s.bglLength) __builtin_trap();
        if (d.polygons.size() < 2000) {
            DrawingToSvg(d, {});
            DrawingToObj(d, "fuzz.mtl", "fuzz");
        }
    }
    return 0;
}
