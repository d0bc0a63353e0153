#include "library/assembler/tokenizer.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

#include "library/assembler/text_scan.hpp"

namespace quorvel::library {

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Copies text to out, lower case and tabs as blanks outside quoted runs;
// quoted runs (quotes included) stay as written. A quote opens a run up to
// the next quote or the end of the line. `text` must not lie in `out`.
void CopyNormalised(std::string_view text, std::string& out) {
    out.resize(text.size());
    char* d = out.data();
    // Most lines hold no quote: normalised whole, a word at a time.
    if (CopyLowerCaseNoTabsUnlessQuoted(text, d)) return;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t quote = FindByte(text, '"', i);
        if (quoted) std::memcpy(d + i, text.data() + i, quote - i);
        else CopyLowerCaseNoTabs(text.data() + i, quote - i, d + i);
        if (quote == text.size()) break;
        d[quote] = '"';
        quoted = !quoted;
        i = quote + 1;
    }
}

// Reads lines until one is neither empty nor a comment and makes it the rest
// of the statement. Every line read counts. False when the file ended first.
// Quoted runs keep their case here too, so a bitmap or texture name written
// on a continuation line reaches the output as written. The line goes to the
// continuation buffer the rest does not view, so the token taken last stays
// valid.
bool LoadContinuationLine(AssemblyState& state) {
    while (!state.input.AtEnd()) {
        bool normal = state.input.IsNormal(state.input.next);
        std::string_view line = state.input.TakeView();
        ++state.lineNumber;
        if (!normal) line = TrimControlView(line);
        if (line.empty() || line[0] == ';') continue;
        if (normal) {
            // Held by the reader for the whole pass: no copy needed.
            state.statementRest.View(line);
            return true;
        }
        std::size_t slot = state.continuationIndex ^ 1u;
        CopyNormalised(line, state.continuationLines[slot]);
        state.continuationIndex = slot;
        state.statementRest.View(state.continuationLines[slot]);
        return true;
    }
    return false;
}

}  // namespace

std::string TrimControl(std::string_view text) { return std::string(TrimControlView(text)); }

void NormaliseLineInto(std::string_view rawLine, std::string& out) {
    std::string_view line = TrimControlView(rawLine);
    std::less<const char*> before;
    if (!before(line.data(), out.data()) && before(line.data(), out.data() + out.size())) {
        // The line lies in `out` itself: work on a copy.
        std::string copy(line);
        NormaliseLineInto(copy, out);
        return;
    }
    if (line.empty()) out.clear();
    else if (line[0] == ';') out.assign(line);  // a comment stays as written
    else CopyNormalised(line, out);
}

SourceLine ReadSourceLine(AssemblyState& state, std::string_view rawLine) {
    SourceLine result;
    state.statementRest.Clear();
    NormaliseLineInto(rawLine, state.currentLine);
    const std::string& line = state.currentLine;
    state.statementLine = line;
    if (line.empty()) return result;
    result.empty = false;
    result.firstChar = line[0];
    std::size_t blank = FindByte(line, ' ');
    if (blank == line.size()) {
        result.keyword = line;
    } else {
        result.keyword.assign(line, 0, blank);
        state.statementRest.View(TrimControlView(std::string_view(line).substr(blank)));
    }
    return result;
}

SourceLine ReadNormalisedSourceLine(AssemblyState& state, std::string_view line) {
    SourceLine result;
    state.statementRest.Clear();
    state.statementLine = line;  // held by the reader: no copy
    if (line.empty()) return result;
    result.empty = false;
    result.firstChar = line[0];
    std::size_t blank = FindByte(line, ' ');
    if (blank == line.size()) {
        result.keyword = line;
    } else {
        result.keyword.assign(line, 0, blank);
        state.statementRest.View(TrimControlView(line.substr(blank)));
    }
    return result;
}

bool InputExhausted(const AssemblyState& state) {
    return state.statementRest.empty() && state.input.AtEnd();
}

std::string_view NextTokenGeneral(AssemblyState& state) {
    // A token that starts a comment is replaced by the first token of the
    // next line that holds one; at most one further line is taken per round.
    for (;;) {
        std::string_view rest = state.statementRest.view();
        std::string_view token;
        bool movedToNextLine = false;
        // Tokens are short: a plain loop beats a library search here.
        std::size_t blank = 0;
        while (blank < rest.size() && rest[blank] != ' ') ++blank;
        if (blank < rest.size()) {
            if (rest[0] == '"') {
                std::size_t close = rest.find('"', 1);
                if (close != std::string_view::npos) {
                    state.statementRest.View(TrimControlView(rest.substr(close + 1)));
                    // Quoted text that ends its line: the statement goes on
                    // in the next line, as after any other last token.
                    if (state.statementRest.empty()) LoadContinuationLine(state);
                    return rest.substr(0, close + 1);
                }
                state.statementRest.Clear();
                ++state.errorCount;
                AppendLog(state, ErrorLinePrefix(state) + std::string(state.statementLine) + "  Closing quotes omitted");
                return rest;
            }
            token = rest.substr(0, blank);
            // The rest is trimmed at its end already; drop the token and the
            // blanks after it.
            std::size_t next = blank;
            while (next < rest.size() && IsControlOrBlank(rest[next])) ++next;
            state.statementRest.View(rest.substr(next));
        } else {
            token = rest;
            state.statementRest.Clear();
            if (token != ")") {
                // The statement goes on in the next line.
                if (!LoadContinuationLine(state)) return token;
                movedToNextLine = true;
            }
        }
        if (token.empty() || token[0] != ';') return token;
        // A comment runs to the end of its line. When the comment was the
        // line's last token the next line is already loaded: taking another
        // one here would drop that line unread.
        if (!movedToNextLine) {
            state.statementRest.Clear();
            if (!LoadContinuationLine(state)) return token;
        }
    }
}

std::string NextToken(AssemblyState& state) { return std::string(NextTokenView(state)); }

void SkipToClosingParenthesis(AssemblyState& state) {
    for (;;) {
        std::string_view token = NextTokenView(state);
        if (token == ")" || InputExhausted(state)) return;
    }
}

}  // namespace quorvel::library
