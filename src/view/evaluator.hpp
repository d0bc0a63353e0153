// Follows a model's drawing code from its entry as the simulator draws it,
// for one state of the simulator variables, and collects what it draws.
// The walk is bounded, so that no code, however hostile or looping, makes it
// crash, hang or grow without limit.
#pragma once

#include <cstdint>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"
#include "view/drawing.hpp"
#include "view/variable_state.hpp"

namespace quorvel {

struct WalkLimits {
    int callDepth = 64;                   // routines entered and not yet returned from
    std::int64_t steps = 4'000'000;       // instructions visited (each visit, and each element of its lists)
    std::int64_t vertices = 2'000'000;    // polygon vertices, line ends and points drawn
};

// `session` is the scanned model whose file bytes are `file`. Units are
// metres through the scale the code sets (SetScaleX), starting from the
// session's scale.
Drawing EvaluateModel(const ModelSession& session, Bytes file, const VariableState& variables,
                      const WalkLimits& limits = {});

}  // namespace quorvel
