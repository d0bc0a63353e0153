#include "library/assembler/assembly_state.hpp"

#include "common/text_format.hpp"
#include "library/assembler/text_scan.hpp"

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

void LineReader::ViewText(std::string_view source) {
    fromText = true;
    text = source;
    Rewind();
}

void LineReader::ViewBlocks(FileBlocks& source) {
    ViewText(source.Window());
    blocks = &source;
    refills = 0;
}

std::size_t LineReader::ReadOn(std::size_t end) {
    for (;;) {
        bool complete = end < text.size() && !(text[end] == '\r' && end + 1 == text.size());
        if (complete || blocks->AtEnd()) return end;
        std::size_t known = end - offset;  // bytes of the line that do not end it
        blocks->ReadMore(offset);
        text = blocks->Window();
        offset = 0;
        ++refills;
        end = FindLineEnd(text, known);
    }
}

const std::string& LineReader::Take() {
    static const std::string kNone;
    if (AtEnd()) return kNone;
    if (!fromText) return lines[next++];
    taken.assign(TakeView());
    return taken;
}

namespace {

// Calls add(line) for every line of text.
template <typename Add>
void ForEachLine(std::string_view text, Add add) {
    std::size_t start = 0, n = text.size();
    while (start < n) {
        std::size_t e = FindLineEnd(text, start);
        add(text.substr(start, e - start));
        if (e == n) break;
        if (text[e] == '\r' && e + 1 < n && text[e + 1] == '\n') ++e;
        start = e + 1;
    }
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 32 + 1);
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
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

void AppendLog(AssemblyState& state, std::string line) { state.log.push_back(std::move(line)); }

std::string ErrorLinePrefix(const AssemblyState& state) {
    std::string s = "Error in Line ";
    AppendDecimal(s, state.lineNumber);
    s += " -  ";
    return s;
}

}  // namespace quorvel::library
