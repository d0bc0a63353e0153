#include "library/assembler/assembly_state.hpp"

#include <cstring>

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

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

char LowerCaseNoTab(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t') return ' ';
    return static_cast<char>(static_cast<unsigned char>(u - 'A') < 26 ? u + ('a' - 'A') : u);
}

// Lower case and tabs as blanks over n bytes, in a loop the compiler turns
// into vector instructions.
void LowerCase(char* d, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d[i] = LowerCaseNoTab(d[i]);
}

// Normalises a trimmed line where it stands.
void Normalise(char* d, std::size_t n) {
    if (n == 0 || d[0] == ';') return;  // a comment stays as written
    if (std::memchr(d, '"', n) == nullptr) {
        LowerCase(d, n);
        return;
    }
    // A quote opens a run, kept as written, up to the next quote or the
    // line's end.
    bool quoted = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] == '"') quoted = !quoted;
        else if (!quoted) d[i] = LowerCaseNoTab(d[i]);
    }
}

// Appends the normalised form of one raw line to `out`.
void AppendNormalised(std::string_view line, std::string& out) {
    std::size_t b = 0, e = line.size();
    while (b < e && IsControlOrBlank(line[b])) ++b;
    while (e > b && IsControlOrBlank(line[e - 1])) --e;
    const std::size_t at = out.size();
    out.append(line.substr(b, e - b));
    Normalise(out.data() + at, e - b);
}

}  // namespace

std::string NormaliseLine(std::string_view rawLine) {
    std::string out;
    AppendNormalised(rawLine, out);
    return out;
}

LineReader::LineReader(std::string source) : text_(std::move(source)) {
    // Each line is trimmed and normalised where it stands, then moved down
    // to the end of the lines before it: nothing grows, nothing is copied
    // twice.
    const std::size_t n = text_.size();
    char* base = text_.data();
    ends_.reserve(n / 8 + 1);
    std::size_t start = 0, kept = 0;
    while (start < n) {
        const void* lf = std::memchr(base + start, '\n', n - start);
        const std::size_t lineFeed = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : n;
        const void* cr = std::memchr(base + start, '\r', lineFeed - start);
        const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : lineFeed;
        std::size_t b = start, e = end;
        while (b < e && IsControlOrBlank(base[b])) ++b;
        while (e > b && IsControlOrBlank(base[e - 1])) --e;
        Normalise(base + b, e - b);
        std::memmove(base + kept, base + b, e - b);
        kept += e - b;
        ends_.push_back(kept);
        // A CR directly followed by LF ends the line with it.
        start = end + (end + 1 < n && base[end] == '\r' && base[end + 1] == '\n' ? 2 : 1);
    }
    text_.resize(kept);
}

void LineReader::Reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    ends_.reserve(lines);
}

void LineReader::AddLine(std::string_view rawLine) {
    AppendNormalised(rawLine, text_);
    ends_.push_back(text_.size());
}

void LineReader::AddReadLine(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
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
    AppendDecimal(s, state.reading.lineNumber);
    s += " -  ";
    return s;
}

}  // namespace quorvel::library
