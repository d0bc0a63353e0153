/*
 * Scans the model's instructions one by one, without following their flow, and gathers each
 * variable they test or animate together with the bounds it is tested against. A variable that
 * KnownVariableRange knows starts from that range; any other starts from VariableRange's default.
 * Each test then widens the range. The result holds one entry per variable, in ascending variable
 * number.
 */
#include "view/model_variables.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/instruction_set.hpp"
#include "model/instruction_codes.hpp"
#include "model/operand_values.hpp"
#include "view/variable_state.hpp"

namespace quorvel {

namespace {

// A variable seen in the code, and the bounds it was tested against.
struct Seen {
    bool known = false;
    VariableRange range;
};

// Clamping to -32768..65535 keeps every bound within what a signed or an unsigned 16-bit value can
// hold.
constexpr std::int32_t kLowest = -32768, kHighest = 65535;

void Widen(Seen& s, double low, double high) {
    auto clampTo = [](double v) { return static_cast<std::int32_t>(std::clamp(v, double{kLowest}, double{kHighest})); };
    // The low bound is floored and the high bound ceiled, so a real test of 2.5 to 7.2 widens the
    // range to 2..8.
    s.range.minimum = std::min(s.range.minimum, clampTo(std::floor(low)));
    s.range.maximum = std::max(s.range.maximum, clampTo(std::ceil(high)));
}

}  // namespace

std::vector<ModelVariable> VariablesTheModelReads(const ModelSession& session, Bytes file) {
    std::map<std::uint16_t, Seen> seen;
    auto note = [&](std::int64_t number) -> Seen& {
        auto variable = static_cast<std::uint16_t>(number);
        auto [it, added] = seen.try_emplace(variable);
        if (added) {
            auto known = KnownVariableRange(variable);
            it->second.known = known.has_value();
            it->second.range = known.value_or(VariableRange{});
        }
        return it->second;
    };
    const std::int64_t end = session.CommandCount();
    for (std::int64_t i = 1; i < end; ++i) {
        const std::int64_t at = session.commandOffsets[static_cast<std::size_t>(i)];
        auto word = ReadU16(file, at);
        if (!word) continue;
        const InstructionInfo* info = FindInstruction(*word);
        // Instructions whose word is unreadable or unknown, whose base length is zero, or that run
        // past the end of the file are skipped.
        if (!info || info->baseLength == 0 || !HasBytes(file, at, info->baseLength)) continue;
        const std::uint8_t* p = file.data() + at;
        auto field = [&](int k) { return OperandInteger(info->fields[static_cast<std::size_t>(k)], p); };
        switch (*word) {
            case op::IfVarRange:
                Widen(note(field(1)), static_cast<double>(field(2)), static_cast<double>(field(3)));
                break;
            case op::IfInF:
                Widen(note(field(1)), OperandReal(info->fields[2], p), OperandReal(info->fields[3], p));
                break;
            case op::IfVarAnd: Widen(note(field(1)), 0, static_cast<double>(field(2))); break;
            case op::TransformCall:  // up to three animated angles
                for (int k : {5, 7, 9})
                    if (field(k)) Widen(note(field(k)), 0, 16384);
                break;
            case op::LightBeamCall:  // the light's switch
                Widen(note(field(1)), 0, 1);
                break;
            // A colour load only makes sure its variable's range includes 0.
            case op::LoadSurfaceColor: case op::LoadShadedColor: Widen(note(field(0)), 0, 0); break;
            default: break;
        }
    }
    std::vector<ModelVariable> out;
    for (auto& [variable, s] : seen) {
        // A variable only the code knows gets room just past its highest bound,
        // so that every test can come out either way.
        if (!s.known && s.range.maximum < kHighest) s.range.maximum += 1;
        // A range that is empty or a single value is stretched so the maximum exceeds the minimum,
        // so a known variable tested only at 5 gets 5..6.
        if (s.range.maximum <= s.range.minimum) s.range.maximum = s.range.minimum + 1;
        out.push_back({variable, VariableDisplayName(variable), s.range.minimum, s.range.maximum, s.range.standing});
    }
    return out;
}

}  // namespace quorvel
