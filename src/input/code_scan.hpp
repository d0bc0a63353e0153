// The code scan: one walk over a model's code block that fills the session
// with everything the listing writer needs (instruction offsets, label
// targets, usage counts, textures, parts and extents, scale).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/identify.hpp"
#include "input/label_targets.hpp"
#include "input/model_session.hpp"
#include "input/texture_names.hpp"

namespace quorvel {

// Walks the block [bglOffset, bglOffset + bglLength) of the whole model file
// `file` (identification has filled the location fields). False: a message
// has been shown, mdlFormat is 0 and the scan's tables are cleared. A code
// word before the end of the block hands s.modelPath to the checker.
bool ScanModelCode(ModelSession& s, Bytes file, UiPort& ui, const CheckerCall& runChecker);

// Units per metre and per foot from the scale word; never 0.
struct ScaleFigures {
    std::int32_t unitsPerMetre;
    float unitsPerFoot;
};
ScaleFigures ScaleFromExponent(std::int16_t scaleExponent);

// Turns part extents into heights above the lowest point and distances back
// from the foremost point, then sorts the parts foremost first (stable).
void NormalisePartExtents(ModelSession& s);

// Looks for the "_LM" night variant of each bitmap texture in the model's
// texture folder (beside its "model" folder, or one the user picks) and
// appends those found to the bitmap list. False only when the list would
// exceed its capacity (a message has been shown).
bool FindNightTextures(ModelSession& s, UiPort& ui);

}  // namespace quorvel
