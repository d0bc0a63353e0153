// The code scan: one walk over a model's code block that fills the session
// with everything the listing writer needs (instruction offsets, label
// targets, usage counts, textures, parts and extents, scale).
#pragma once

#include <cstdint>
#include <optional>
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

// Why a scan failed: the text for the user (empty when the walk has shown
// it already), and whether it is an end word before the block's last word,
// which the checker may repair.
struct ScanFailure {
    std::string message;
    bool earlyEnd = false;
};

// Walks the block [bglOffset, bglOffset + bglLength) of the whole model file
// `file` (identification has filled the location fields). On failure
// mdlFormat is 0 and the scan's tables are cleared. `ui` shows only the
// "Too Many Calls/Jumps" warnings of a walk that goes on.
std::optional<ScanFailure> ScanModelCode(ModelSession& s, Bytes file, UiPort& ui);

inline constexpr std::string_view kReopenAfterRepair = "Click OK, and then re-open the corrected file";

// A failed scan as an open's result: a ScanError, an EarlyEnd (the checker
// may repair the model at modelPath), or Reported when the walk has shown
// its message already.
OpenResult ResultOfScan(const ScanFailure& failure, const std::string& modelPath);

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
// texture folder (beside its "model" folder, or one the user picks through
// ui, which is also warned when there is none) and appends those found to
// the bitmap list. An Error only when the list would exceed its capacity.
OpenResult FindNightTextures(ModelSession& s, UiPort& ui);

}  // namespace quorvel
