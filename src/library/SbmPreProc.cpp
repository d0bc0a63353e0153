#include "library/SbmPreProc.hpp"

#include <cstdint>
#include <limits>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/text_scan.hpp"
#include "library/tokenizer.hpp"

namespace quorvel::library {

namespace {

// The preprocessor stops after its tenth error.
constexpr int kPreprocessorErrorLimit = 9;

struct Preprocessor {
    AssemblyState& state;
    std::string folder;
    std::string text;                   // the preprocessed file so far
    std::vector<bool> normalForm;       // which of its lines are known to be normalised
    std::vector<std::uint32_t> lineEnds;  // where each of its lines ends (while that fits)
    std::string followingLine;          // ReadFollowingLine's line
    // Whether the input's window (its whole text, or the block being read)
    // may hold "@" or "%", and for which of its windows that was found.
    bool markersPossible = true;
    std::uint64_t markersWindow = kNoWindow;
    static constexpr std::uint64_t kNoWindow = ~std::uint64_t{0};
};

// False when the text holds no "@" and no "%": its copied lines then need
// no look for them (one fast search of a whole window instead of one per line).
bool MayHoldMarkers(std::string_view text) {
    return text.find('@') != std::string_view::npos || text.find('%') != std::string_view::npos;
}

// Whether the line just read from the input may hold "@" or "%".
bool MarkersPossible(Preprocessor& p) {
    const LineReader& in = p.state.input;
    if (p.markersWindow != in.refills) {
        p.markersPossible = MayHoldMarkers(in.text);
        p.markersWindow = in.refills;
    }
    return p.markersPossible;
}

// Appends one line to the preprocessed file. `normal`: the line is a
// normalised line as it stands (normalising is idempotent), so the passes
// need not normalise it again.
void Emit(Preprocessor& p, std::string_view line, bool normal = false) {
    p.text.append(line);
    p.normalForm.push_back(normal);
    // Past 4 GB the readers find the line ends themselves.
    if (p.text.size() <= std::numeric_limits<std::uint32_t>::max() && p.lineEnds.size() + 1 == p.normalForm.size())
        p.lineEnds.push_back(static_cast<std::uint32_t>(p.text.size()));
    p.text.append("\r\n", 2);
}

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

// Takes tokens up to and including ")". (An "@" never makes a token ")".)
void SkipRest(Preprocessor& p) {
    for (;;) {
        std::string_view t = NextTokenView(p.state);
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
// way a statement's line is. Valid until the next call.
const std::string& ReadFollowingLine(Preprocessor& p) {
    std::string_view raw = p.state.input.TakeView();
    ++p.state.lineNumber;
    NormaliseLineInto(raw, p.followingLine);
    return p.followingLine;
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
        SkipRest(p);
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
    // The dialect comes from a file system that ignores case, and an
    // unquoted name reaches here in lower case.
    std::string path = name.empty() ? name : ResolveMacroPath(p, name);
    path = FindFileIgnoringCase(path).value_or(path);
    auto text = path.empty() ? std::nullopt : ReadTextFile(path);
    if (!text) {
        ++s.errorCount;
        LogStatementError(p, invocation, "Macro file not found: " + (path.empty() ? std::string("(no name)") : path));
        return;
    }
    LineReader saved = std::move(s.input);
    s.input = LineReader{};
    s.input.ViewText(*text);
    bool savedMarkers = p.markersPossible;
    std::uint64_t savedWindow = p.markersWindow;
    p.markersWindow = Preprocessor::kNoWindow;
    ProcessInvocation(p, m);
    p.markersPossible = savedMarkers;
    p.markersWindow = savedWindow;
    s.input = std::move(saved);
    s.statementRest.Clear();
}

void RewriteReferencePoint(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    if (s.statementRest.find('%') != std::string_view::npos) {
        s.statementRest = SubstituteParameters(s, invocation, std::string(s.statementRest.view()));
    }
    std::string mode = Token(p, invocation);
    std::string label = LabelForInvocation(NextToken(s), invocation);
    auto fail = [&] {
        s.errorCode = kErrReferencePoint;
        ++s.errorCount;
    };
    if (mode == "nsi") {
        std::string w[5];
        for (auto& t : w) t = Token(p, invocation);
        Emit(p, "RefPt( nsi " + label + " " + w[2] + " " + w[4] + " " + w[0] + " )");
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
        Emit(p, "RefPt( abs " + label + " " + p1 + " " + p2 + " " + scale + " " + a + " " + b + " " + h + " )");
    else if (mode == "7")
        Emit(p, "RefPt( agl " + label + " " + p1 + " " + p2 + " " + scale + " " + a + " " + b + " )");
    else
        Emit(p, "RefPt( ns " + label + " " + p1 + " " + p2 + " " + a + " " + b + " " + h + " )");
}

void CopyTextureList(Preprocessor& p) {
    AssemblyState& s = p.state;
    Emit(p, s.currentLine);
    while (!s.input.AtEnd()) {
        const std::string& line = ReadFollowingLine(p);
        if (line.empty() || line[0] == ';') continue;
        std::size_t blank = line.find(' ');
        std::string first = line.substr(0, blank);
        if (first == ")") {
            Emit(p, line);
            return;
        }
        if (blank == std::string::npos) {
            Emit(p, line);
            continue;
        }
        std::string rest = TrimControl(std::string_view(line).substr(blank));
        std::size_t blank2 = rest.find(' ');
        std::string second = rest.substr(0, blank2);
        std::string tail = blank2 == std::string::npos ? std::string() : TrimControl(std::string_view(rest).substr(blank2));
        Emit(p, first + " 0x" + second + " " + tail);
    }
}

// Copies a normalised line: its first "@" becomes the invocation number,
// its parameters are substituted. True when the copy holds ")".
bool EmitCopiedLine(Preprocessor& p, int invocation, std::string_view line) {
    if (!MarkersPossible(p)) {
        Emit(p, line, true);
        return (!line.empty() && line.back() == ')') || FindByte(line, ')') < line.size();
    }
    ByteMarks marks = MarkBytes(line, '@', '%', ')');
    if (!marks.first && !marks.second) {
        Emit(p, line, true);
        return marks.third;
    }
    std::string copy(line);
    std::size_t at = copy.find('@');
    if (at != std::string::npos) copy.replace(at, 1, Number(invocation));
    if (copy.find('%') != std::string::npos) copy = SubstituteParameters(p.state, invocation, std::move(copy));
    Emit(p, copy);
    return copy.find(')') != std::string::npos;
}

void CopyStatement(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    CheckHeaderOrder(p);
    bool closed = EmitCopiedLine(p, invocation, s.currentLine);
    // A statement without any "(" (endsurface, endversion, ...) is complete
    // on its line: copying on up to the next ")" would take the following
    // statements past their own rewrites.
    if (s.currentLine.find('(') == std::string::npos) closed = true;
    while (!closed && !s.input.AtEnd()) {
        const std::string& next = ReadFollowingLine(p);
        if (next.empty() || next[0] == ';') continue;
        closed = EmitCopiedLine(p, invocation, next);
    }
}

// The statements the preprocessor rewrites; every other one is copied.
enum class Directive {
    Copy,
    Area,
    Header,
    LatRange,
    OrderedWord,  // bgl, concavepoly, enda: the header must be complete
    Word,         // nop, perspective, poverride, return, transformend
    BglVersion,
    Light,
    LoadBitmap,
    RgbColour,
    TextureList,
    RefPoint,
    Set,
    Macro,
    Menu,
};

// Looked up by the keyword's first character: this runs for every line.
Directive Classify(std::string_view k) {
    if (k.empty()) return Directive::Copy;
    using D = Directive;
    switch (k[0]) {
        case 'a': if (k == "area(") return D::Area; break;
        case 'b':
            if (k == "bgl") return D::OrderedWord;
            if (k == "bglversion(") return D::BglVersion;
            break;
        case 'c': if (k == "concavepoly") return D::OrderedWord; break;
        case 'e': if (k == "enda") return D::OrderedWord; break;
        case 'h': if (k == "header(") return D::Header; break;
        case 'l':
            if (k == "latrange(") return D::LatRange;
            if (k == "light(") return D::Light;
            if (k == "loadbitmap(") return D::LoadBitmap;
            break;
        case 'm':
            if (k == "macro(") return D::Macro;
            if (k == "menu(" || k == "mif(" || k == "melse" || k == "mifend") return D::Menu;
            break;
        case 'n': if (k == "nop") return D::Word; break;
        case 'p': if (k == "perspective" || k == "poverride") return D::Word; break;
        case 'r':
            if (k == "return") return D::Word;
            if (k == "rgbscolor(" || k == "rgblcolor(") return D::RgbColour;
            if (k == "refpoint(") return D::RefPoint;
            break;
        case 's': if (k == "set(") return D::Set; break;
        case 't':
            if (k == "transformend") return D::Word;
            if (k == "texturelist(") return D::TextureList;
            break;
        default: break;
    }
    return D::Copy;
}

void HandleStatement(Preprocessor& p, int invocation, const SourceLine& line) {
    AssemblyState& s = p.state;
    const std::string& k = line.keyword;
    if (line.empty || line.firstChar == ';') return;
    if (line.firstChar == ':') {
        Emit(p, LabelForInvocation(k, invocation));
        return;
    }
    switch (Classify(k)) {
        case Directive::Area: {
            std::string first = Token(p, invocation);
            if (first != "r") {
                if (s.headerState != 2) {
                    LogOrderWarning(p, " Area( command error");
                    if (first != ")") SkipRest(p);
                }
                Emit(p, s.currentLine);
            } else {
                s.lengthPrefix = true;
            }
            s.headerState = 3;
            break;
        }
        case Directive::Header:
        case Directive::LatRange: {
            bool header = k == "header(";
            if (s.headerState != (header ? 0 : 1)) {
                LogOrderWarning(p, header ? " Header( command error" : " LatRange( command error");
                SkipRest(p);
            }
            Emit(p, s.currentLine);
            s.headerState = header ? 1 : 2;
            break;
        }
        case Directive::OrderedWord:
            CheckHeaderOrder(p);
            Emit(p, k);
            break;
        case Directive::Word: Emit(p, k); break;
        case Directive::BglVersion: Emit(p, k + " 0x" + Token(p, invocation) + " )"); break;
        case Directive::Light: {
            std::string out = k + ' ';
            if (AppendTokens(p, invocation, out, 8) && AppendPrefixedToken(p, invocation, out))
                AppendTokensToClose(p, invocation, out);
            Emit(p, out);
            break;
        }
        case Directive::LoadBitmap: {
            std::string out = k + ' ';
            if (AppendTokens(p, invocation, out, 2) && AppendPrefixedToken(p, invocation, out))
                AppendTokensToClose(p, invocation, out);
            Emit(p, out);
            break;
        }
        case Directive::RgbColour: {
            std::string out = k + ' ';
            if (AppendPrefixedToken(p, invocation, out)) AppendTokensToClose(p, invocation, out);
            Emit(p, out);
            break;
        }
        case Directive::TextureList: CopyTextureList(p); break;
        case Directive::RefPoint: RewriteReferencePoint(p, invocation); break;
        case Directive::Set: Emit(p, ";" + s.currentLine); break;
        case Directive::Macro: ExpandMacro(p, invocation); break;
        case Directive::Menu: break;  // menu conditions are dropped; the lines between them are kept
        case Directive::Copy: CopyStatement(p, invocation); break;
    }
}

void ProcessInvocation(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    while (!s.input.AtEnd() && s.errorCount <= kPreprocessorErrorLimit) {
        s.errorCode = 0;
        std::string_view raw = s.input.TakeView();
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

// No line of the text holds a CR or LF of its own (lines come from lines
// split at them, and from tokens of such lines), so splitting the text gives
// the lines back.
std::vector<std::string_view> LineViews(const PreprocessedText& pre) { return SplitLineViews(pre.text); }

PreprocessedText PreprocessToText(AssemblyState& state, const std::string& folder, const std::string& sourcePath) {
    PreprocessedText result;
    // Read in blocks: a large source is never held whole.
    FileBlocks source;
    if (!source.Open(sourcePath)) return result;
    auto size = static_cast<std::size_t>(source.Remaining());
    Preprocessor p{state, folder, {}, {}, {}, {}};
    p.text.reserve(size);
    AdviseLargeBuffer(p.text.data(), p.text.capacity());
    p.lineEnds.reserve(size / 32);
    p.normalForm.reserve(size / 32);
    state.macroParameters[0].fill(std::string());
    state.input = LineReader{};
    state.input.ViewBlocks(source);
    ProcessInvocation(p, 0);
    // A source that shrank or failed while it was read counts as unreadable.
    result.sourceRead = !source.Failed();
    state.input = LineReader{};
    state.statementRest.Clear();
    state.statementLine = {};
    result.text = std::move(p.text);
    result.normalForm = std::move(p.normalForm);
    result.lineEnds = std::move(p.lineEnds);
    return result;
}

PreprocessResult Preprocess(AssemblyState& state, const std::string& folder, const std::string& sourcePath) {
    PreprocessedText pre = PreprocessToText(state, folder, sourcePath);
    PreprocessResult result;
    result.sourceRead = pre.sourceRead;
    for (std::string_view line : LineViews(pre)) result.lines.emplace_back(line);
    return result;
}

}  // namespace quorvel::library
