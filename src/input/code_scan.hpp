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
#include "input/model_session.hpp"

namespace quorvel {

inline constexpr std::string_view kStandardTextureHeading = " Std. Texture Files";
inline constexpr std::string_view kBitmapTextureHeading = " LoadBitmap( ) Texture Files";

// Walks the block [bglOffset, bglOffset + bglLength) of the whole model file
// `file` (identification has filled the location fields). False: a message
// has been shown, mdlFormat is 0 and the scan's tables are cleared. A code
// word before the end of the block hands s.modelPath to the checker.
bool ScanModelCode(ModelSession& s, Bytes file, UiPort& ui, const CheckerCall& runChecker);

// Inserts an offset into targetOffsets (1-based, strictly ascending); an
// offset below every entry is dropped. From 4,094 entries on every call shows
// "Too Many Calls/Jumps"; false when the offset would not fit the table.
bool AddLabelTarget(ModelSession& s, std::int32_t offset, UiPort& ui);

// Sets callsBeforePrune, then removes the targets that do not fall on the
// start of a walked instruction (the last target and targets beyond the last
// instruction stay).
void PruneLabelTargets(ModelSession& s);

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

// Inserts a name after the heading of a texture list, keeping the names in
// order without regard to case. False when the list is full.
bool InsertTextureName(std::vector<std::string>& list, const std::string& name);

}  // namespace quorvel
