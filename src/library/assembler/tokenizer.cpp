#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Reads lines until one is neither empty nor a comment and makes it the rest
// of the statement. Every line read counts. False when the file ended first.
bool LoadContinuationLine(AssemblyState& state) {
    while (state.reading.input && !state.reading.input->AtEnd()) {
        std::string_view line = state.reading.input->Take();
        ++state.reading.lineNumber;
        if (line.empty() || line[0] == ';') continue;
        state.reading.statementRest = line;
        return true;
    }
    return false;
}

// Drops the token and the blanks after it from the rest.
void DropToken(AssemblyState& state, std::size_t tokenEnd) {
    std::string_view rest = state.reading.statementRest;
    while (tokenEnd < rest.size() && IsControlOrBlank(rest[tokenEnd])) ++tokenEnd;
    state.reading.statementRest = rest.substr(tokenEnd);
}

}  // namespace

std::string_view TrimControl(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsControlOrBlank(text[b])) ++b;
    while (e > b && IsControlOrBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

SourceLine ReadSourceLine(AssemblyState& state, std::string_view line) {
    SourceLine result;
    state.reading.currentLine = line;
    state.reading.statementRest = {};
    if (line.empty()) return result;
    result.empty = false;
    result.firstChar = line[0];
    const std::size_t blank = line.find(' ');
    result.keyword = line.substr(0, blank);
    if (blank != std::string_view::npos) state.reading.statementRest = TrimControl(line.substr(blank));
    return result;
}

bool InputExhausted(const AssemblyState& state) {
    return state.reading.statementRest.empty() && (!state.reading.input || state.reading.input->AtEnd());
}

std::string_view NextTokenOfAnyForm(AssemblyState& state) {
    // A token that starts a comment is replaced by the first token of the
    // next line that holds one; at most one further line is taken per round.
    for (;;) {
        const std::string_view rest = state.reading.statementRest;
        std::string_view token;
        bool movedToNextLine = false;
        // Tokens are short: a plain loop rather than a library search.
        std::size_t blank = 0;
        while (blank < rest.size() && rest[blank] != ' ') ++blank;
        if (blank < rest.size()) {
            if (rest[0] == '"') {
                const std::size_t close = rest.find('"', 1);
                if (close != std::string_view::npos) {
                    state.reading.statementRest = TrimControl(rest.substr(close + 1));
                    // Quoted text that ends its line: the statement goes on
                    // in the next line, as after any other last token.
                    if (state.reading.statementRest.empty()) LoadContinuationLine(state);
                    return rest.substr(0, close + 1);
                }
                state.reading.statementRest = {};
                ++state.errorCount;
                AppendLog(state, ErrorLinePrefix(state) + std::string(state.reading.currentLine) + "  Closing quotes omitted");
                return rest;
            }
            token = rest.substr(0, blank);
            DropToken(state, blank);
        } else {
            token = rest;
            state.reading.statementRest = {};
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
            state.reading.statementRest = {};
            if (!LoadContinuationLine(state)) return token;
        }
    }
}

void SkipToClosingParenthesis(AssemblyState& state) {
    for (;;) {
        std::string_view token = NextToken(state);
        if (token == ")" || InputExhausted(state)) return;
    }
}

}  // namespace quorvel::library
