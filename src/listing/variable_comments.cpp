/*
 * Turns a variable number into comment text for the listing: a range-test description, a variant
 * for real-range tests, or a mask-control comment. Any number without text of its own is written
 * as "Unidentified Variable #" followed by three upper-case hex digits.
 */
#include "listing/variable_comments.hpp"

#include <string_view>

#include "common/text_format.hpp"

namespace quorvel {

namespace {

// With realRange, the control-position variables and 0x28C give empty text, so AppendRange reports
// them as unidentified. The propeller is the only variable whose full scale changes, from 16384 to
// 32767.
std::string_view RangeText(std::uint16_t v, bool realRange) {
    switch (v) {
        case 0x4C: return realRange ? "" : "if Rudder Position (-16384 to 16383)";
        case 0x4E: return realRange ? "" : "if Elevator Position (-16384 to 16383)";
        case 0x50: return "if Engine 1 speed (32767 = 100%)";
        case 0x52: return "if Engine 3 speed (32767 = 100%)";
        case 0x54: return "if Engine 2 speed (32767 = 100%)";
        case 0x56: return "if Engine 4 speed (32767 = 100%)";
        case 0x6A: return realRange ? "" : "if Aileron Position (-16384 to 16383)";
        case 0x6C: return "if Flaps (0 = up; 16384 = Full)";
        case 0x6E: return "if Wheels (0 = up; 16384 = Down)";
        case 0x74: return realRange ? "if Propeller speed (32767 = 100%)" : "if Propeller speed (16384 = 100%)";
        case 0x7A: return "if Airspeed (in Knots)";
        case 0x7C: return "if Spoilers/Dive Brakes (0 = up; 16384 = Down)";
        case 0x28C: return realRange ? "" : "if Time_of_day {1=day; 2=dusk/dawn; 4=night";
        default: return "";
    }
}

// Empty text counts as unknown: v 0x90 writes "if Unidentified Variable #090".
void AppendRange(std::string& out, std::uint16_t v, bool realRange) {
    std::string_view text = RangeText(v, realRange);
    if (!text.empty()) {
        out += text;
        return;
    }
    out += "if Unidentified Variable #";
    AppendHexUpper(out, v, 3);
}

}  // namespace

void AppendRangeVariableText(std::string& out, std::uint16_t v) { AppendRange(out, v, false); }

void AppendRealRangeVariableText(std::string& out, std::uint16_t v) { AppendRange(out, v, true); }

// Variables 0x68 and 0x7E share one comment. 0x28C has its own text both here and among the range
// texts.
void AppendMaskVariableComment(std::string& out, std::uint16_t v) {
    switch (v) {
        case 0x60: out += "; *** Texture Control Variable ***"; return;
        case 0x68:
        case 0x7E: out += "; *** View Control Variable ***"; return;
        case 0x70: out += "; *** Display Propeller Control Variable ***"; return;
        case 0x72: out += "; *** Landing Lights Control Variable ***"; return;
        case 0x76: out += "; *** Nav Lights Control Variable ***"; return;
        case 0x78: out += "; *** Strobe Lights Control Variable ***"; return;
        case 0x28C: out += "; *** Time_of_day Variable {1=day; 2=dusk/dawn; 4=night"; return;
        default:
            out += "; *** Unidentified Variable #";
            AppendHexUpper(out, v, 3);
            return;
    }
}

}  // namespace quorvel
