#include "library/SbmPreProc.hpp"

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/tokenizer.hpp"

namespace quorvel::library {

namespace {

// The preprocessor stops after its tenth error.
constexpr int kPreprocessorErrorLimit = 9;

struct Preprocessor {
    AssemblyState& state;
    std::string folder;
    std::vector<std::string> out;
};

std::string Number(int n) { return std::to_string(n); }

// NextToken, with the first "@" of an unquoted token replaced by the
// invocation number.
std::string Token(Preprocessor& p, int invocation) {
    std::string token = NextToken(p.state);
    if (!token.empty() && token[0] != '"') {
        std::size_t at = token.find('@');
        if (at != std::string::npos) token.replace(at, 1, Number(invocation));
    }
    return token;
}

// A label's "@" and everything after it become the invocation number.
std::string LabelForInvocation(std::string label, int invocation) {
    std::size_t at = label.find('@');
    if (at != std::string::npos) label = label.substr(0, at) + Number(invocation);
    return label;
}

void LogStatementError(Preprocessor& p, int invocation, std::string_view message) {
    AppendLog(p.state, "Error in Line " + Number(p.state.lineNumber) + " - Macro(" + Number(invocation) +
                           ") - " + p.state.currentLine + " - " + std::string(message));
}

// Order warnings are logged but not counted.
void LogOrderWarning(Preprocessor& p, std::string_view text) {
    AppendLog(p.state, ErrorLinePrefix(p.state) + std::string(text));
}

void CheckHeaderOrder(Preprocessor& p) {
    switch (p.state.headerState) {
        case 0: LogOrderWarning(p, " missing Heading( command "); break;
        case 1: LogOrderWarning(p, " missing LatRange( command "); break;
        case 2: LogOrderWarning(p, " missing Area( command "); break;
        default: break;
    }
}

void SkipRest(Preprocessor& p, int invocation) {
    for (;;) {
        std::string t = Token(p, invocation);
        if (t == ")" || InputExhausted(p.state)) return;
    }
}

// Appends tokens, each followed by a blank, up to and including ")".
void AppendTokensToClose(Preprocessor& p, int invocation, std::string& line) {
    while (!InputExhausted(p.state)) {
        std::string t = Token(p, invocation);
        line += t;
        line += ' ';
        if (t == ")") return;
    }
}

// Takes `count` tokens, each followed by a blank. A ")" among them ends the
// statement early, so a short statement does not swallow the next line.
bool AppendTokens(Preprocessor& p, int invocation, std::string& line, int count) {
    for (int i = 0; i < count; ++i) {
        std::string t = Token(p, invocation);
        line += t;
        line += ' ';
        if (t == ")") return false;
    }
    return true;
}

// "0x" joined to the next token; false when that token closed the statement.
bool AppendPrefixedToken(Preprocessor& p, int invocation, std::string& line) {
    std::string t = Token(p, invocation);
    if (t == ")") {
        line += ") ";
        return false;
    }
    line += "0x" + t + ' ';
    return true;
}

// Reads the next raw line of the current input, counted and normalised the
// way the tokenizer normalises a continuation line.
std::string ReadFollowingLine(Preprocessor& p) {
    AssemblyState scratch;
    std::string raw = p.state.input.Take();
    ++p.state.lineNumber;
    ReadSourceLine(scratch, raw);
    return scratch.currentLine;
}

void ProcessInvocation(Preprocessor& p, int invocation);

std::string ResolveMacroPath(const Preprocessor& p, const std::string& name) {
    if (name.empty()) return name;
    bool absolute = IsPathSeparator(name[0]);
#ifdef _WIN32
    absolute = absolute || (name.size() > 1 && name[1] == ':');
#endif
    return absolute ? name : p.folder + name;
}

void ExpandMacro(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    int m = ++s.invocationCounter;
    if (m > kMaxInvocations) {
        // The rest of the file would go unassembled without a word: fail loudly.
        ++s.errorCount;
        LogStatementError(p, invocation, "Too many macro invocations (at most " + Number(kMaxInvocations) + ")");
        SkipRest(p, invocation);
        return;
    }
    auto& row = s.macroParameters[static_cast<std::size_t>(m)];
    row.fill(std::string());
    for (std::size_t i = 0; i < 11; ++i) {
        std::string t = Token(p, invocation);
        if (t == ")") break;
        row[i] = std::move(t);
        if (InputExhausted(s)) break;
    }
    std::string name = row[0];
    if (!name.empty() && name[0] == '"') name = StripQuotes(name);
    std::string path = ResolveMacroPath(p, name);
    auto text = path.empty() ? std::nullopt : ReadTextFile(path);
    if (!text) {
        ++s.errorCount;
        LogStatementError(p, invocation, "Macro file not found: " + (path.empty() ? std::string("(no name)") : path));
        return;
    }
    LineReader saved = std::move(s.input);
    s.input = LineReader{SplitLines(*text), 0};
    ProcessInvocation(p, m);
    s.input = std::move(saved);
    s.statementRest.clear();
}

void RewriteReferencePoint(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    if (s.statementRest.find('%') != std::string::npos)
        s.statementRest = SubstituteParameters(s, invocation, s.statementRest);
    std::string mode = Token(p, invocation);
    std::string label = LabelForInvocation(NextToken(s), invocation);
    auto fail = [&] {
        s.errorCode = kErrReferencePoint;
        ++s.errorCount;
    };
    if (mode == "nsi") {
        std::string w[5];
        for (auto& t : w) t = Token(p, invocation);
        p.out.push_back("RefPt( nsi " + label + " " + w[2] + " " + w[4] + " " + w[0] + " )");
        if (Token(p, invocation) != ")") fail();
        return;
    }
    if (mode != "2" && mode != "7" && mode != "3") {
        fail();
        return;
    }
    std::string scale;
    if (mode == "2" || mode == "7") scale = Token(p, invocation);
    std::string a = Token(p, invocation);
    std::string b = Token(p, invocation);
    Token(p, invocation);  // x: not carried over
    std::string p1 = Token(p, invocation);
    std::string p2 = "0", h = "0";
    // A ")" ends the statement: nothing after it belongs to this one.
    if (Token(p, invocation) != ")") {
        p2 = Token(p, invocation);
        if (Token(p, invocation) != ")") h = Token(p, invocation);
    }
    if (mode == "2")
        p.out.push_back("RefPt( abs " + label + " " + p1 + " " + p2 + " " + scale + " " + a + " " + b + " " + h + " )");
    else if (mode == "7")
        p.out.push_back("RefPt( agl " + label + " " + p1 + " " + p2 + " " + scale + " " + a + " " + b + " )");
    else
        p.out.push_back("RefPt( ns " + label + " " + p1 + " " + p2 + " " + a + " " + b + " " + h + " )");
}

void CopyTextureList(Preprocessor& p) {
    AssemblyState& s = p.state;
    p.out.push_back(s.currentLine);
    while (!s.input.AtEnd()) {
        std::string line = ReadFollowingLine(p);
        if (line.empty() || line[0] == ';') continue;
        std::size_t blank = line.find(' ');
        std::string first = line.substr(0, blank);
        if (first == ")") {
            p.out.push_back(line);
            return;
        }
        if (blank == std::string::npos) {
            p.out.push_back(line);
            continue;
        }
        std::string rest = TrimControl(std::string_view(line).substr(blank));
        std::size_t blank2 = rest.find(' ');
        std::string second = rest.substr(0, blank2);
        std::string tail = blank2 == std::string::npos ? std::string() : TrimControl(std::string_view(rest).substr(blank2));
        p.out.push_back(first + " 0x" + second + " " + tail);
    }
}

// A copied line: its first "@" becomes the invocation number, its
// parameters are substituted.
std::string PrepareCopiedLine(const Preprocessor& p, int invocation, std::string line) {
    std::size_t at = line.find('@');
    if (at != std::string::npos) line.replace(at, 1, Number(invocation));
    if (line.find('%') != std::string::npos) line = SubstituteParameters(p.state, invocation, std::move(line));
    return line;
}

void CopyStatement(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    CheckHeaderOrder(p);
    std::string line = PrepareCopiedLine(p, invocation, s.currentLine);
    bool closed = line.find(')') != std::string::npos;
    p.out.push_back(std::move(line));
    while (!closed && !s.input.AtEnd()) {
        std::string next = ReadFollowingLine(p);
        if (next.empty() || next[0] == ';') continue;
        next = PrepareCopiedLine(p, invocation, std::move(next));
        closed = next.find(')') != std::string::npos;
        p.out.push_back(std::move(next));
    }
}

void HandleStatement(Preprocessor& p, int invocation, const SourceLine& line) {
    AssemblyState& s = p.state;
    const std::string& k = line.keyword;
    if (line.empty || line.firstChar == ';') return;
    if (line.firstChar == ':') {
        p.out.push_back(LabelForInvocation(k, invocation));
        return;
    }
    if (k == "area(") {
        std::string first = Token(p, invocation);
        if (first != "r") {
            if (s.headerState != 2) {
                LogOrderWarning(p, " Area( command error");
                if (first != ")") SkipRest(p, invocation);
            }
            p.out.push_back(s.currentLine);
        } else {
            s.lengthPrefix = true;
        }
        s.headerState = 3;
    } else if (k == "header(" || k == "latrange(") {
        bool header = k == "header(";
        if (s.headerState != (header ? 0 : 1)) {
            LogOrderWarning(p, header ? " Header( command error" : " LatRange( command error");
            SkipRest(p, invocation);
        }
        p.out.push_back(s.currentLine);
        s.headerState = header ? 1 : 2;
    } else if (k == "bgl" || k == "concavepoly" || k == "enda") {
        CheckHeaderOrder(p);
        p.out.push_back(k);
    } else if (k == "nop" || k == "perspective" || k == "poverride" || k == "return" || k == "transformend") {
        p.out.push_back(k);
    } else if (k == "bglversion(") {
        p.out.push_back(k + " 0x" + Token(p, invocation) + " )");
    } else if (k == "light(") {
        std::string out = k + ' ';
        if (AppendTokens(p, invocation, out, 8) && AppendPrefixedToken(p, invocation, out))
            AppendTokensToClose(p, invocation, out);
        p.out.push_back(std::move(out));
    } else if (k == "loadbitmap(") {
        std::string out = k + ' ';
        if (AppendTokens(p, invocation, out, 2) && AppendPrefixedToken(p, invocation, out))
            AppendTokensToClose(p, invocation, out);
        p.out.push_back(std::move(out));
    } else if (k == "rgbscolor(" || k == "rgblcolor(") {
        std::string out = k + ' ';
        if (AppendPrefixedToken(p, invocation, out)) AppendTokensToClose(p, invocation, out);
        p.out.push_back(std::move(out));
    } else if (k == "texturelist(") {
        CopyTextureList(p);
    } else if (k == "refpoint(") {
        RewriteReferencePoint(p, invocation);
    } else if (k == "set(") {
        p.out.push_back(";" + s.currentLine);
    } else if (k == "macro(") {
        ExpandMacro(p, invocation);
    } else if (k == "menu(" || k == "mif(" || k == "melse" || k == "mifend") {
        // Menu conditions are dropped; the lines between them are kept.
    } else {
        CopyStatement(p, invocation);
    }
}

void ProcessInvocation(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    while (!s.input.AtEnd() && s.errorCount <= kPreprocessorErrorLimit) {
        s.errorCode = 0;
        std::string raw = s.input.Take();
        ++s.lineNumber;
        SourceLine line = ReadSourceLine(s, raw);
        HandleStatement(p, invocation, line);
        if (s.errorCode < 0) {
            LogStatementError(p, invocation, errorMessage(s.errorCode));
            s.errorCode = 0;
        }
    }
}

}  // namespace

std::string SubstituteParameters(const AssemblyState& state, int invocation, std::string text) {
    const auto& row = state.macroParameters[static_cast<std::size_t>(invocation)];
    for (int n = 1; n <= 10; ++n) {
        std::string marker = "%" + Number(n);
        std::size_t pos = 0;
        for (;;) {
            pos = text.find(marker, pos);
            if (pos == std::string::npos) break;
            bool isTenth = n == 1 && pos + 2 < text.size() && text[pos + 2] == '0';
            if (!isTenth) {
                text.replace(pos, marker.size(), row[static_cast<std::size_t>(n)]);
                break;
            }
            pos += marker.size();
        }
    }
    return text;
}

PreprocessResult Preprocess(AssemblyState& state, const std::string& folder, const std::string& sourcePath) {
    PreprocessResult result;
    auto text = ReadTextFile(sourcePath);
    if (!text) return result;
    result.sourceRead = true;
    Preprocessor p{state, folder, {}};
    state.macroParameters[0].fill(std::string());
    state.input = LineReader{SplitLines(*text), 0};
    ProcessInvocation(p, 0);
    state.input = LineReader{};
    state.statementRest.clear();
    result.lines = std::move(p.out);
    return result;
}

}  // namespace quorvel::library
