#include "library/assembler/assembly_state.hpp"

#include "common/text_format.hpp"

namespace quorvel::library {

std::string_view errorMessage(int code) {
    switch (code) {
        case -1: return "Unknown Command";
        case -2: return "\")\" expected - ? invalid no of parameters";
        case -3: return "Duplicate label";
        case -4: return "Attribute character must be \"p\" or \"m\"";
        case -5: return "Attribute character must be \"a\" or \"m\"";
        case -6: return "Automatic calculation of vector(s) not implemented";
        case -7: return "Invalid Data Table";
        case -8: return "Closing quotes omitted";
        case -9: return "Invalid Library Object Id";
        case -10: return "Unknown Named Hex Variable";
        case -11: return "Error in Hex Variable specification";
        case -12: return "Label not found";
        case -13: return "Call/Jump out of range";
        case -14: return "Area( ) instruction error";
        case -15: return "Raw BGL assembly is not supported";
        case -16: return "Too many labels - the label table holds 8192";
        case -17: return "Bitmap file name must be a name of up to 8 characters, \".\" and an extension of up to 3";
        default: return {};
    }
}

void ResetLabelTable(AssemblyState& state) {
    state.labels.clear();
    state.labels.push_back(Tlbl{" ", 0});
}

void ResetAssemblyState(AssemblyState& state) {
    UiPort* ui = state.ui;
    bool decimalComma = state.decimalComma;
    state = AssemblyState{};
    state.ui = ui;
    state.decimalComma = decimalComma;
    ResetLabelTable(state);
}

void AppendLog(AssemblyState& state, std::string line) {
    if (state.logSink) state.logSink(line);
    else state.log.push_back(std::move(line));
}

std::string ErrorLinePrefix(const AssemblyState& state) {
    std::string s = "Error in Line ";
    AppendDecimal(s, state.reading.lineNumber);
    s += " -  ";
    return s;
}

}  // namespace quorvel::library
