// Models built in memory and opened as the program opens them, then drawn
// by the evaluator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "scripted_ui.hpp"
#include "input/open_model.hpp"
#include "model_builder.hpp"
#include "view/evaluator.hpp"

namespace quorvel::viewtest {

inline constexpr std::int64_t kCodeStart = 4268;  // layout 7

struct OpenedCode {
    ModelSession s;
    std::vector<std::uint8_t> file;
    bool ok = false;

    Drawing Draw(const VariableState& vars = StandingVariableState(), const WalkLimits& limits = {}) const {
        return EvaluateModel(s, file, vars, limits);
    }
};

inline std::unique_ptr<OpenedCode> Open(const std::vector<std::uint8_t>& code, int layout = 7) {
    auto r = std::make_unique<OpenedCode>();
    testkit::ModelOptions o;
    o.fullRoom = false;
    r->file = testkit::BuildModel(layout, code, o);
    ScriptedUi ui;
    r->ok = static_cast<bool>(OpenModelBytes(r->s, "model.mdl", r->file, ui));
    return r;
}

// Entry code with a scale word: the scale, then a PBHCall of the main code.
inline testkit::CodeBuilder Entry(std::uint16_t scale = 8) {
    testkit::CodeBuilder c;
    c.Perspective().SetScaleX("scaled", 0, 0, scale).Label("scaled").PbhCall("main", 0x1C).Return().Label("main");
    return c;
}

// The 8 corners of a box from (0, 0, 0) to (a, a, a) drawing units.
inline std::vector<testkit::Vertex> BoxPoints(std::int16_t a) {
    return {{0, 0, 0}, {a, 0, 0}, {a, a, 0}, {0, a, 0}, {0, 0, a}, {a, 0, a}, {a, a, a}, {0, a, a}};
}

// Its six faces, clockwise seen from outside.
inline void BoxFaces(testkit::CodeBuilder& c) {
    const std::vector<std::vector<std::uint16_t>> faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                                                           {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    for (const auto& f : faces) c.Poly(0, 0, 0, 0, f);
}

inline VariableState With(std::uint16_t variable, std::int32_t value) {
    VariableState s = StandingVariableState();
    s.Set(variable, value);
    return s;
}

}  // namespace quorvel::viewtest
