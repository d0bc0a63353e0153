// The scan's label targets: offsets some instruction jumps to or calls.
#pragma once

#include <cstdint>

#include "common/ui_port.hpp"
#include "input/model_session.hpp"

namespace quorvel {

// Inserts an offset into targetOffsets (1-based, strictly ascending); an
// offset below every entry is dropped. From 4,094 entries on every call shows
// "Too Many Calls/Jumps"; false when the offset would not fit the table.
bool AddLabelTarget(ModelSession& s, std::int32_t offset, UiPort& ui);

// Sets callsBeforePrune, then removes the targets that do not fall on the
// start of a walked instruction (the last target and targets beyond the last
// instruction stay).
void PruneLabelTargets(ModelSession& s);

}  // namespace quorvel
