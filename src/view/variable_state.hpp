// The simulator variables as the view sets them: a 16-bit word per variable
// number, a standing state that shows the aircraft parked on a sunny
// airfield, and the range a control for each variable offers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class VariableState {
public:
    // The word of a variable; 0 for one never set.
    std::uint16_t Word(std::uint16_t variable) const;
    // The word read as a signed number, as the conditions compare it.
    std::int16_t Signed(std::uint16_t variable) const { return static_cast<std::int16_t>(Word(variable)); }
    void Set(std::uint16_t variable, std::int32_t value) { words_[variable] = static_cast<std::uint16_t>(value); }
    bool operator==(const VariableState&) const = default;

private:
    std::map<std::uint16_t, std::uint16_t> words_;
};

// Gear down, flaps and spoilers up, controls centred, engines at idle, lights
// off, day.
VariableState StandingVariableState();

// What a control for a variable offers before the model's own conditions
// widen it: the range and the standing value. Empty for a variable whose
// meaning the view does not know (it stands at 0).
struct VariableRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t standing = 0;
};
std::optional<VariableRange> KnownVariableRange(std::uint16_t variable);

// "#wheels" or the number the source dialect accepts ("6e", "0x6e").
// Empty for a name or number that is not a variable.
std::optional<std::uint16_t> ParseVariable(std::string_view text);

// "#wheels=0", "0x6e=16384": a variable and a value from -32768 to 65535.
struct VariableSetting {
    std::uint16_t variable = 0;
    std::int32_t value = 0;
};
std::optional<VariableSetting> ParseVariableSetting(std::string_view text);

// "#wheels", or "0x02A0" for a variable without a name.
std::string VariableDisplayName(std::uint16_t variable);

}  // namespace quorvel
