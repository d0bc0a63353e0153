#include "library/assembler/SbmPreProc.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/assembler/assembly_files.hpp"
#include "library/assembler/statement_table.hpp"
#include "library/assembler/tokenizer.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::library {

namespace {

// The preprocessor stops after its tenth error.
constexpr int kPreprocessorErrorLimit = 9;

struct Preprocessor {
    AssemblyState& state;
    std::string folder;
    const TextSink& out;      // takes the file's text in pieces
    std::string piece;        // the file's text not handed over yet
    bool written = true;      // false once `out` refused a piece
    std::string substituted;  // a reference point's statement after parameter substitution
    // Where each line written came from, when asked: the file being read and
    // its last line taken.
    PreprocessedOrigins* origins = nullptr;
    std::size_t file = 0;
};

constexpr std::size_t kPiece = 64 * 1024;

void HandOver(Preprocessor& p) {
    if (p.written && !p.out(p.piece)) p.written = false;
    p.piece.clear();
}

// Appends a line to the preprocessed file. A line longer than a piece goes
// to the file as it stands, not copied first.
void Emit(Preprocessor& p, std::string_view line) {
    if (p.origins && p.state.reading.input)
        p.origins->lines.push_back({p.file, p.state.reading.input->LinesTaken()});
    if (line.size() >= kPiece) {
        HandOver(p);
        if (p.written && !(p.out(line) && p.out("\r\n"))) p.written = false;
        return;
    }
    p.piece.append(line);
    p.piece.append("\r\n", 2);
    if (p.piece.size() >= kPiece) HandOver(p);
}

std::string Number(int n) { return std::to_string(n); }

// NextToken, with the first "@" of an unquoted token replaced by the
// invocation number.
std::string Token(Preprocessor& p, int invocation) {
    std::string token(NextToken(p.state));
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
    AppendLog(p.state, "Error in Line " + Number(p.state.reading.lineNumber) + " - Macro(" + Number(invocation) +
                           ") - " + std::string(p.state.reading.currentLine) + " - " + std::string(message));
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
        std::string_view t = NextToken(p.state);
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

// Reads the next line of the current input, counted.
std::string_view ReadFollowingLine(Preprocessor& p) {
    ++p.state.reading.lineNumber;
    return p.state.reading.input->Take();
}

void ProcessInvocation(Preprocessor& p, int invocation, LineReader& input);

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
    if (!name.empty() && name[0] == '"') name = std::string(StripQuotes(name));
    // The dialect comes from a file system that ignores case, and an
    // unquoted name reaches here in lower case.
    std::string path = name.empty() ? name : ResolveMacroPath(p, name);
    path = FindFileIgnoringCase(path).value_or(path);
    LineReader macro;
    if (path.empty() || !macro.Open(path)) {
        ++s.errorCount;
        LogStatementError(p, invocation, "Macro file not found: " + (path.empty() ? std::string("(no name)") : path));
        return;
    }
    LineReader* outer = s.reading.input;
    const std::string_view statementLine = s.reading.currentLine;
    const std::size_t outerFile = p.file;
    if (p.origins) {
        p.file = p.origins->files.size();
        p.origins->files.push_back(path);
    }
    ProcessInvocation(p, m, macro);
    p.file = outerFile;
    s.reading.input = outer;
    s.reading.currentLine = statementLine;
    s.reading.statementRest = {};
    if (macro.Failed()) {
        ++s.errorCount;
        LogStatementError(p, invocation, "Macro file cannot be read: " + path + " (" + macro.FailureReason() + ")");
    }
}

// The rewritten statement keeps the preprocessed file's own spelling,
// "RefPt(" with its capitals; the passes read it normalised like any line
// the preprocessor puts together.
void RewriteReferencePoint(Preprocessor& p, int invocation) {
    AssemblyState& s = p.state;
    if (s.reading.statementRest.find('%') != std::string_view::npos) {
        p.substituted = SubstituteParameters(s, invocation, std::string(s.reading.statementRest));
        s.reading.statementRest = p.substituted;
    }
    std::string mode = Token(p, invocation);
    std::string label = LabelForInvocation(std::string(NextToken(s)), invocation);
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
    Emit(p, s.reading.currentLine);
    while (!s.reading.input->AtEnd()) {
        const std::string_view line = ReadFollowingLine(p);
        if (line.empty() || line[0] == ';') continue;
        const std::size_t blank = line.find(' ');
        const std::string_view first = line.substr(0, blank);
        if (first == ")" || blank == std::string_view::npos) {
            Emit(p, line);
            if (first == ")") return;
            continue;
        }
        const std::string_view rest = TrimControl(line.substr(blank));
        const std::size_t blank2 = rest.find(' ');
        const std::string_view second = rest.substr(0, blank2);
        const std::string_view tail = blank2 == std::string_view::npos ? std::string_view() : TrimControl(rest.substr(blank2));
        Emit(p, std::string(first) + " 0x" + std::string(second) + " " + std::string(tail));
    }
}

// Copies a line: its first "@" becomes the invocation number, its
// parameters are substituted. True when the copy holds ")".
bool EmitCopiedLine(Preprocessor& p, int invocation, std::string_view line) {
    if (line.find('@') == std::string_view::npos && line.find('%') == std::string_view::npos) {
        Emit(p, line);
        return line.find(')') != std::string_view::npos;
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
    bool closed = EmitCopiedLine(p, invocation, s.reading.currentLine);
    // A statement without any "(" (endsurface, endversion, ...) is complete
    // on its line: copying on up to the next ")" would take the following
    // statements past their own rewrites.
    if (s.reading.currentLine.find('(') == std::string::npos) closed = true;
    while (!closed && !s.reading.input->AtEnd()) {
        const std::string_view next = ReadFollowingLine(p);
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

// The directive of each keyword the preprocessor rewrites, by the
// keyword's first character: this runs for every line. Instruction
// keywords come from the instruction table.
struct DirectiveIndex {
    std::array<std::vector<std::pair<std::string, Directive>>, 256> byFirstChar;

    void Add(std::string keyword, Directive d) {
        auto& bucket = byFirstChar[static_cast<unsigned char>(keyword[0])];
        bucket.emplace_back(std::move(keyword), d);
    }

    DirectiveIndex() {
        using D = Directive;
        Add(std::string(kAreaKeyword), D::Area);
        Add(std::string(kHeaderKeyword), D::Header);
        Add(std::string(kLatRangeKeyword), D::LatRange);
        Add(std::string(kBglKeyword), D::OrderedWord);
        Add(std::string(kEndAreaKeyword), D::OrderedWord);
        Add(std::string(kSetKeyword), D::Set);
        Add("macro(", D::Macro);
        // Menu conditions: dropped, the lines between them kept.
        for (const char* k : {"menu(", "mif(", "melse", "mifend"}) Add(k, D::Menu);
        const std::pair<std::uint16_t, Directive> instructions[] = {
            {0x38, D::OrderedWord},  // ConcavePoly
            {0x02, D::Word},         // Nop
            {0x76, D::Word},         // Perspective
            {0x7D, D::Word},         // POverride
            {0x22, D::Word},         // Return
            {0xAE, D::Word},         // TransformEnd
            {0xBC, D::BglVersion},
            {0xB2, D::Light},
            {0x43, D::LoadBitmap},
            {0x2D, D::RgbColour},
            {0x2E, D::RgbColour},
            {0xB7, D::TextureList},
            {0x3A, D::RefPoint},     // "refpoint(", the listing's RefPoint
        };
        for (const auto& [code, d] : instructions) Add(AssemblerKeyword(code), d);
    }
};

Directive Classify(std::string_view k) {
    static const DirectiveIndex index;
    if (k.empty()) return Directive::Copy;
    for (const auto& [keyword, d] : index.byFirstChar[static_cast<unsigned char>(k[0])])
        if (keyword == k) return d;
    return Directive::Copy;
}

void HandleStatement(Preprocessor& p, int invocation, const SourceLine& line) {
    AssemblyState& s = p.state;
    const std::string_view k = line.keyword;
    if (line.empty || line.firstChar == ';') return;
    if (line.firstChar == ':') {
        Emit(p, LabelForInvocation(std::string(k), invocation));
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
                Emit(p, s.reading.currentLine);
            } else {
                s.lengthPrefix = true;
            }
            s.headerState = 3;
            break;
        }
        case Directive::Header:
        case Directive::LatRange: {
            bool header = k == kHeaderKeyword;
            if (s.headerState != (header ? 0 : 1)) {
                LogOrderWarning(p, header ? " Header( command error" : " LatRange( command error");
                SkipRest(p);
            }
            Emit(p, s.reading.currentLine);
            s.headerState = header ? 1 : 2;
            break;
        }
        case Directive::OrderedWord:
            CheckHeaderOrder(p);
            Emit(p, k);
            break;
        case Directive::Word: Emit(p, k); break;
        case Directive::BglVersion: Emit(p, std::string(k) + " 0x" + Token(p, invocation) + " )"); break;
        case Directive::Light: {
            std::string out = std::string(k) + ' ';
            if (AppendTokens(p, invocation, out, 8) && AppendPrefixedToken(p, invocation, out))
                AppendTokensToClose(p, invocation, out);
            Emit(p, out);
            break;
        }
        case Directive::LoadBitmap: {
            std::string out = std::string(k) + ' ';
            if (AppendTokens(p, invocation, out, 2) && AppendPrefixedToken(p, invocation, out))
                AppendTokensToClose(p, invocation, out);
            Emit(p, out);
            break;
        }
        case Directive::RgbColour: {
            std::string out = std::string(k) + ' ';
            if (AppendPrefixedToken(p, invocation, out)) AppendTokensToClose(p, invocation, out);
            Emit(p, out);
            break;
        }
        case Directive::TextureList: CopyTextureList(p); break;
        case Directive::RefPoint: RewriteReferencePoint(p, invocation); break;
        case Directive::Set: Emit(p, ";" + std::string(s.reading.currentLine)); break;
        case Directive::Macro: ExpandMacro(p, invocation); break;
        case Directive::Menu: break;  // menu conditions are dropped; the lines between them are kept
        case Directive::Copy: CopyStatement(p, invocation); break;
    }
}

void ProcessInvocation(Preprocessor& p, int invocation, LineReader& input) {
    AssemblyState& s = p.state;
    s.reading.input = &input;
    for (;;) {
        // Nothing of the statement before is used any more.
        input.Release();
        if (input.AtEnd() || s.errorCount > kPreprocessorErrorLimit) break;
        s.errorCode = 0;
        std::string_view line = input.Take();
        ++s.reading.lineNumber;
        HandleStatement(p, invocation, ReadSourceLine(s, line));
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

namespace {

bool RunPreprocessor(AssemblyState& state, const std::string& folder, LineReader& source, const TextSink& out,
                     PreprocessedOrigins* origins) {
    Preprocessor p{state, folder, out, {}, true, {}, origins, 0};
    p.piece.reserve(kPiece + 1024);
    state.macroParameters[0].fill(std::string());
    ProcessInvocation(p, 0, source);
    HandOver(p);
    state.reading.input = nullptr;
    state.reading.currentLine = {};
    state.reading.statementRest = {};
    return p.written;
}

}  // namespace

bool Preprocess(AssemblyState& state, const std::string& folder, LineReader& source, const TextSink& out) {
    return RunPreprocessor(state, folder, source, out, nullptr);
}

std::optional<PreprocessedOrigins> PreprocessedLineOrigins(const std::string& sourcePath) {
    LineReader source;
    if (!source.Open(sourcePath)) return std::nullopt;
    AssemblyState state;
    state.logSink = [](std::string_view) {};  // the assembler's own log is the one shown
    PreprocessedOrigins origins;
    origins.files.push_back(sourcePath);
    RunPreprocessor(state, FilesForSource(sourcePath).folder, source, [](std::string_view) { return true; }, &origins);
    if (source.Failed()) return std::nullopt;
    return origins;
}

std::string PreprocessText(AssemblyState& state, const std::string& folder, std::string_view source) {
    std::string text;
    text.reserve(source.size());
    LineReader lines(source);
    Preprocess(state, folder, lines, [&](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

}  // namespace quorvel::library
