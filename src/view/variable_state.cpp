/*
 * Holds one 16-bit word per simulator variable in a map, seeds the known variables from one table
 * of ranges and standing values, and reads variable names, numbers and "variable=value" settings
 * typed as text. Names are lower-cased before the shared token reader sees them, and a variable
 * with no name is shown as four hex digits.
 */
#include "view/variable_state.hpp"

#include <cctype>
#include <charconv>
#include <string>

#include "common/text_format.hpp"
#include "model/variables.hpp"

namespace quorvel {

namespace {

struct StandingVariable {
    std::uint16_t number;
    VariableRange range;
};

// Engines at idle run at a fifth of full speed; the propeller at 600 rpm.
constexpr std::int32_t kIdleEngine = 32767 / 5;

// One table serves both StandingVariableState and KnownVariableRange, so a variable added here
// gets both a standing value and a control range; kIdleEngine is 32767 / 5, truncated to 6553.
constexpr StandingVariable kStanding[] = {
    {0x004C, {-16384, 16383, 0}},       // #rudder
    {0x004E, {-16384, 16383, 0}},       // #elevator
    {0x0050, {0, 32767, kIdleEngine}},  // #eng1rpm
    {0x0052, {0, 32767, kIdleEngine}},  // #eng3rpm
    {0x0054, {0, 32767, kIdleEngine}},  // #eng2rpm
    {0x0056, {0, 32767, kIdleEngine}},  // #eng4rpm
    {0x006A, {-16384, 16383, 0}},       // #aileron
    {0x006C, {0, 16384, 0}},            // #flaps
    {0x006E, {0, 16384, 16384}},        // #wheels: down
    {0x0072, {0, 1, 0}},                // #llightcon
    {0x0074, {0, 3000, 600}},           // #proprpm
    {0x0076, {0, 1, 0}},                // #nlightcon
    {0x0078, {0, 1, 0}},                // #slightcon
    {0x007A, {0, 400, 0}},              // #airspeed
    {0x007C, {0, 16384, 0}},            // #spoiler
    {0x028C, {1, 4, 1}},                // #timeofday: day
};

}  // namespace

std::uint16_t VariableState::Word(std::uint16_t variable) const {
    auto it = words_.find(variable);
    return it == words_.end() ? 0 : it->second;
}

VariableState StandingVariableState() {
    VariableState s;
    // Set keeps the low 16 bits of the value; every standing value here lies from 1 to 32767 or is
    // 0, so none is changed.
    for (const auto& v : kStanding) s.Set(v.number, v.range.standing);
    return s;
}

std::optional<VariableRange> KnownVariableRange(std::uint16_t variable) {
    for (const auto& v : kStanding)
        if (v.number == variable) return v.range;
    return std::nullopt;
}

std::optional<std::uint16_t> ParseVariable(std::string_view text) {
    std::string lower(text);
    // Lower-casing first lets "#WHEELS" and "0X6E" read the same as "#wheels" and "0x6e".
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty()) return std::nullopt;
    VariableReadResult r = ReadVariableToken(lower);
    if (r.status != VariableReadStatus::Ok) return std::nullopt;
    return r.value;
}

std::optional<VariableSetting> ParseVariableSetting(std::string_view text) {
    // The first '=' splits the text, so in "#wheels=1=2" the value text is "1=2", which fails the
    // full-length check below.
    auto eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto variable = ParseVariable(text.substr(0, eq));
    if (!variable) return std::nullopt;
    std::string_view number = text.substr(eq + 1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars takes a leading '-' but not '+', and the parse must use up all of the value text:
    // "16384x" and an empty value are both refused.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    // Set later keeps only 16 bits, so -1 and 65535 store the same word 0xFFFF.
    if (value < -32768 || value > 65535) return std::nullopt;
    return VariableSetting{*variable, value};
}

std::string VariableDisplayName(std::uint16_t variable) {
    std::string_view name = VariableName(variable);
    if (!name.empty()) return std::string(name);
    std::string text = "0x";
    // Four upper-case hex digits with leading zeros: variable 0x2A0 gives "0x02A0".
    AppendHexUpper(text, variable, 4);
    return text;
}

}  // namespace quorvel
