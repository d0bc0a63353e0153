// The scan's table of label targets: every offset some instruction jumps to
// or calls, kept ascending, and pruned to those on a walked instruction.
#include "input/label_targets.hpp"

#include <algorithm>

namespace quorvel {

namespace {

constexpr std::int32_t kTargetWarningCount = 4094;
constexpr const char* kTooManyTargets = "Too Many Calls/Jumps";

}  // namespace

bool AddLabelTarget(ModelSession& s, std::int32_t x, UiPort& ui) {
    auto& t = s.targetOffsets;
    if (t.size() != static_cast<std::size_t>(kMaxTargets) + 1) t.resize(static_cast<std::size_t>(kMaxTargets) + 1, 0);
    s.targetCount = std::clamp(s.targetCount, 1, kMaxTargets);
    bool full = false;
    if (x > t[static_cast<std::size_t>(s.targetCount)]) {
        if (s.targetCount >= kMaxTargets) {
            full = true;
        } else {
            s.targetCount += 1;
            t[static_cast<std::size_t>(s.targetCount)] = x;
        }
    } else {
        for (std::int32_t i = s.targetCount; i >= 1; --i) {
            const std::int32_t here = t[static_cast<std::size_t>(i)];
            if (here == x) break;
            if (here < x) {
                if (s.targetCount >= kMaxTargets) {
                    full = true;
                    break;
                }
                t.insert(t.begin() + i + 1, x);
                t.pop_back();
                s.targetCount += 1;
                break;
            }
        }
    }
    if (full || s.targetCount >= kTargetWarningCount) ui.ShowMessage(MessageKind::Error, kTooManyTargets, MessageButtons::Ok);
    return !full;
}

void PruneLabelTargets(ModelSession& s) {
    s.callsBeforePrune = s.targetCount;
    auto& t = s.targetOffsets;
    const auto& c = s.commandOffsets;
    const std::int32_t last = s.commandCount - 1;
    if (last < 1 || s.targetCount < 2 || c.size() <= static_cast<std::size_t>(last) ||
        t.size() <= static_cast<std::size_t>(s.targetCount))
        return;
    std::int32_t i = 1, j = 1;
    for (;;) {
        while (j < last && c[static_cast<std::size_t>(j)] < t[static_cast<std::size_t>(i)]) ++j;
        if (c[static_cast<std::size_t>(j)] == t[static_cast<std::size_t>(i)]) {
            ++i;
            ++j;
        } else if (j < last) {
            t.erase(t.begin() + i);
            t.push_back(0);
            s.targetCount -= 1;
        }
        if (i >= s.targetCount || j >= last) break;
    }
}

}  // namespace quorvel
