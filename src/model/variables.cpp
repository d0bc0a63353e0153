/*
 * Maps simulator variable numbers to their "#name" forms and turns a variable operand token into
 * its 16-bit word. The token reader first rewrites plain and "0x" hexadecimal so that every hex
 * form has one leading character before its digits. It then reads any token of at most five
 * characters as hexadecimal. A longer token is looked up as a name in the same table that
 * VariableName searches.
 */
#include "model/variables.hpp"

#include <string>

namespace quorvel {

namespace {

// Every name is lower case and longer than five characters, so ReadVariableToken never takes a
// name for a hexadecimal number.
constexpr NamedVariable kVariables[] = {
    {"#latlonalt", 0x0004, "latitude, longitude and altitude"},
    {"#attitudeptr", 0x001C, "attitude"},
    {"#rudder", 0x004C, "rudder position, -16384 to 16383"},
    {"#elevator", 0x004E, "elevator position, -16384 to 16383"},
    {"#eng1rpm", 0x0050, "engine 1 speed, 32767 = 100 %"},
    {"#eng3rpm", 0x0052, "engine 3 speed, 32767 = 100 %"},
    {"#eng2rpm", 0x0054, "engine 2 speed, 32767 = 100 %"},
    {"#eng4rpm", 0x0056, "engine 4 speed, 32767 = 100 %"},
    {"#texcon", 0x0060, "texture control variable"},
    {"#viewcon1", 0x0068, "view control variable"},
    {"#aileron", 0x006A, "aileron position, -16384 to 16383"},
    {"#flaps", 0x006C, "flaps, 0 = up, 16384 = full"},
    {"#wheels", 0x006E, "landing gear, 0 = up, 16384 = down"},
    {"#propcon", 0x0070, "display propeller control variable"},
    {"#llightcon", 0x0072, "landing lights control variable"},
    {"#proprpm", 0x0074, "propeller speed"},
    {"#nlightcon", 0x0076, "navigation lights control variable"},
    {"#slightcon", 0x0078, "strobe lights control variable"},
    {"#airspeed", 0x007A, "airspeed in knots"},
    {"#spoiler", 0x007C, "spoilers or dive brakes, 0 = up, 16384 = down"},
    {"#viewcon2", 0x007E, "second view control variable"},
    {"#timeofday", 0x028C, "time of day: 1 = day, 2 = dusk or dawn, 4 = night"},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::span<const NamedVariable> NamedVariables() { return kVariables; }

// Linear search: the first entry with the number wins, and a number with no entry gives an empty
// view.
std::string_view VariableName(std::uint16_t number) {
    for (const auto& v : kVariables)
        if (v.number == number) return v.name;
    return {};
}

VariableReadResult ReadVariableToken(std::string_view token) {
    std::string t(token);
    // "4c" becomes "$4c", "0x4c" becomes "x4c", and "#4c" is left as it is. A lone "0" gets "$"
    // because it is too short to hold "0x". An empty token becomes "$", which fails below.
    if (t.empty() || t[0] != '#') {
        if (t.size() == 1 || t.rfind("0x", 0) != 0)
            t.insert(t.begin(), '$');
        else
            t.erase(0, 1);  // "0x4c" -> "x4c"
    }
    // One prefix character plus up to four digits. "#ffff" is therefore read as a number, while
    // "#fffff" goes to the name lookup and comes back UnknownName.
    if (t.size() <= 5) {
        // The first character stands for the "$" of a hexadecimal number.
        if (t.size() < 2) return {VariableReadStatus::BadHexNumber};
        unsigned value = 0;
        for (std::size_t i = 1; i < t.size(); ++i) {
            int d = HexDigit(t[i]);
            if (d < 0) return {VariableReadStatus::BadHexNumber};
            // For "$4c": 4 * 16 + 12 = 76, which is 0x4C.
            value = value * 16 + static_cast<unsigned>(d);
        }
        return {VariableReadStatus::Ok, static_cast<std::uint16_t>(value & 0xFFFF)};
    }
    // Exact match, so the token must already be lower case.
    for (const auto& v : kVariables)
        if (t == v.name) return {VariableReadStatus::Ok, v.number};
    return {VariableReadStatus::UnknownName};
}

}  // namespace quorvel
