// The scan's table of label targets: every offset some instruction jumps to
// or calls, kept ascending, and pruned to those on a walked instruction.
#include "input/label_targets.hpp"

#include <algorithm>
#include <string>

namespace quorvel {

namespace {

// One below kMaxTargets (4095), so the warning begins while one free entry is still left.
constexpr std::int32_t kTargetWarningCount = 4094;
constexpr const char* kTooManyTargets = "Too Many Calls/Jumps";

}  // namespace

bool AddLabelTarget(ModelSession& s, std::int32_t x, UiPort& ui) {
    auto& t = s.targetOffsets;
    // Entry 1 starts as 0 and counts as a target, so an offset of 0 or below never enters the
    // table.
    if (t.size() < 2) t.resize(2, 0);  // entry 0 is unused
    const bool room = s.TargetCount() < kMaxTargets;
    bool full = false;
    if (x > t.back()) {
        if (room) t.push_back(x);
        else full = true;
    } else {
        // Walks down from the last entry to the first one below x and inserts x after it; an equal
        // entry means x is already held. E.g. {_,0,10,30} with x=20 stops at 10 and gives
        // {_,0,10,20,30}.
        for (std::size_t i = t.size() - 1; i >= 1; --i) {
            if (t[i] == x) break;
            if (t[i] < x) {
                if (room) t.insert(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, x);
                else full = true;
                break;
            }
        }
    }
    // Shown on every call once the count reaches 4094, even when x was already held.
    if (full || s.TargetCount() >= kTargetWarningCount)
        ui.ShowFileMessage(MessageKind::Error, kTooManyTargets, s.modelPath,
                           std::to_string(s.TargetCount()) + " call and jump targets");
    return !full;
}

void PruneLabelTargets(ModelSession& s) {
    s.callsBeforePrune = s.TargetCount();
    auto& t = s.targetOffsets;
    const auto& c = s.commandOffsets;
    const std::int32_t last = s.CommandCount() - 1;
    if (last < 1 || s.TargetCount() < 2) return;
    // Steps both tables together: a target equal to the instruction reached is kept, and one the
    // instructions pass over is erased. E.g. targets {_,0,5,8,12} and instructions {_,0,3,5,9,12}:
    // 8 is erased, then i reaches the last target and the loop ends.
    std::int32_t i = 1, j = 1;
    for (;;) {
        while (j < last && c[static_cast<std::size_t>(j)] < t[static_cast<std::size_t>(i)]) ++j;
        if (c[static_cast<std::size_t>(j)] == t[static_cast<std::size_t>(i)]) {
            ++i;
            ++j;
        } else if (j < last) {
            t.erase(t.begin() + i);
        }
        if (i >= s.TargetCount() || j >= last) break;
    }
}

std::int64_t NextTargetAfter(const ModelSession& s, std::int64_t at, std::int64_t end) {
    const auto& t = s.targetOffsets;
    for (std::int32_t i = 1; i <= s.TargetCount(); ++i)
        if (t[static_cast<std::size_t>(i)] > at) return t[static_cast<std::size_t>(i)];
    return end;
}

}  // namespace quorvel
