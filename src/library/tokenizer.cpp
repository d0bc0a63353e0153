#include "library/tokenizer.hpp"

namespace quorvel::library {

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lower case and tabs as blanks outside quoted runs; quoted runs (quotes
// included) stay as written. A quote opens a run up to the next quote or the
// end of the line.
void NormaliseOutsideQuotes(std::string& line) {
    bool quoted = false;
    for (char& c : line) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == '\t') c = ' ';
        else c = LowerAscii(c);
    }
}

// Reads lines until one is neither empty nor a comment and makes it the rest
// of the statement. Every line read counts. False when the file ended first.
// Quoted runs keep their case here too, so a bitmap or texture name written
// on a continuation line reaches the output as written.
bool LoadContinuationLine(AssemblyState& state) {
    while (!state.input.AtEnd()) {
        std::string line = state.input.Take();
        ++state.lineNumber;
        NormaliseOutsideQuotes(line);
        line = TrimControl(line);
        if (line.empty() || line[0] == ';') continue;
        state.statementRest = std::move(line);
        return true;
    }
    return false;
}

}  // namespace

std::string TrimControl(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsControlOrBlank(text[b])) ++b;
    while (e > b && IsControlOrBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

SourceLine ReadSourceLine(AssemblyState& state, std::string_view rawLine) {
    SourceLine result;
    state.statementRest.clear();
    std::string line = TrimControl(rawLine);
    if (line.empty()) {
        state.currentLine.clear();
        return result;
    }
    if (line[0] != ';') NormaliseOutsideQuotes(line);
    result.empty = false;
    result.firstChar = line[0];
    std::size_t blank = line.find(' ');
    if (blank == std::string::npos) {
        result.keyword = line;
    } else {
        result.keyword = line.substr(0, blank);
        state.statementRest = TrimControl(std::string_view(line).substr(blank));
    }
    state.currentLine = std::move(line);
    return result;
}

bool InputExhausted(const AssemblyState& state) {
    return state.statementRest.empty() && state.input.AtEnd();
}

std::string NextToken(AssemblyState& state) {
    // A token that starts a comment is replaced by the first token of the
    // next line that holds one; at most one further line is taken per round.
    for (;;) {
        std::string& rest = state.statementRest;
        std::string token;
        bool movedToNextLine = false;
        std::size_t blank = rest.find(' ');
        if (blank != std::string::npos) {
            if (rest[0] == '"') {
                std::size_t close = rest.find('"', 1);
                if (close != std::string::npos) {
                    token = rest.substr(0, close + 1);
                    rest = TrimControl(std::string_view(rest).substr(close + 1));
                    return token;
                }
                token = std::move(rest);
                rest.clear();
                ++state.errorCount;
                AppendLog(state, ErrorLinePrefix(state) + state.currentLine + "  Closing quotes omitted");
                return token;
            }
            token = rest.substr(0, blank);
            // The rest is trimmed at its end already; drop the token and the
            // blanks after it in place (long data lines stay cheap).
            std::size_t next = blank;
            while (next < rest.size() && IsControlOrBlank(rest[next])) ++next;
            rest.erase(0, next);
        } else {
            token = std::move(rest);
            rest.clear();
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
            rest.clear();
            if (!LoadContinuationLine(state)) return token;
        }
    }
}

void SkipToClosingParenthesis(AssemblyState& state) {
    for (;;) {
        std::string token = NextToken(state);
        if (token == ")" || InputExhausted(state)) return;
    }
}

}  // namespace quorvel::library
