// Reading the assembler's source: line normalisation, the tokenizer with its
// continuation lines and comments, and the readers that turn one token into a
// number. Numbers always use "." as the decimal point, whatever the process
// locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/assembler/assembly_state.hpp"
#include "model/variables.hpp"

namespace quorvel::library {

// ---------------------------------------------------------------- lines

struct SourceLine {
    std::string_view keyword;  // first token ("points(", ":l12", "return"); empty for an empty line
    char firstChar = ';';      // ';' for an empty line
    bool empty = true;
};

// Starts a statement on `line`, a line as the LineReader holds it (which
// must outlive the statement): currentLine views it, and statementRest
// views what follows the keyword.
SourceLine ReadSourceLine(AssemblyState& state, std::string_view line);

// The text without the characters of code 32 or less at both ends.
std::string_view TrimControl(std::string_view text);

// NextToken for every form of token: quoted texts, comments, the last
// token of a line.
std::string_view NextTokenOfAnyForm(AssemblyState& state);

// The next token of the current statement, a view into the lines of
// state.reading.input. May read continuation lines (each adds 1 to lineNumber). A
// quoted token keeps its quotes and case; one without its closing quote
// counts an error and logs
// "Error in Line N -  <currentLine>  Closing quotes omitted".
// When the file has ended the last token comes back unchanged; after that
// the token is empty and InputExhausted() is true.
// Inline for the token most statements are made of, a plain one with more
// of its line after it: the passes take millions of them, and the call
// costs them about a tenth of the assembler's time.
inline std::string_view NextToken(AssemblyState& state) {
    const std::string_view rest = state.reading.statementRest;
    if (!rest.empty() && rest[0] != '"' && rest[0] != ';') {
        std::size_t blank = 1;
        while (blank < rest.size() && rest[blank] != ' ') ++blank;
        if (blank < rest.size()) {
            std::size_t next = blank + 1;
            while (next < rest.size() && static_cast<unsigned char>(rest[next]) <= 32) ++next;
            state.reading.statementRest = rest.substr(next);
            return rest.substr(0, blank);
        }
    }
    return NextTokenOfAnyForm(state);
}

// True when the statement has nothing left and the file has no more lines:
// every loop that reads "until ')'" must also stop here.
bool InputExhausted(const AssemblyState& state);

// Takes tokens up to and including ")" (or to the end of the file).
void SkipToClosingParenthesis(AssemblyState& state);

// ---------------------------------------------------------------- numbers

enum class TokenStatus {
    Ok,
    InvalidInteger,  // "'%s' is not a valid integer value"
    InvalidReal,     // "'%s' is not a valid floating point value"
    OutOfRange,      // "Range check error"
};

// A token converted, or why not. The views are into the token, which lives
// as long as the line it was taken from.
template <typename T>
struct Converted {
    TokenStatus status = TokenStatus::Ok;
    T value{};
    std::string_view token;  // the token as taken (for the error line)
    std::string_view text;   // the text the message names ("%s"); usually the token
    bool ok() const { return status == TokenStatus::Ok; }
};

// Message text of a failed conversion.
std::string ConversionMessage(TokenStatus status, std::string_view text);

// Reports a failed conversion the way every encoder does: logs
// "Error in Line N -  <message>" (invalid number) or
// "Error in Line N -  <token>   Range check error" (out of range), skips the
// rest of the statement up to ")" unless the failing token was ")" itself,
// and sets errorCode to 1 or 2. Returns 0 so an encoder can `return` it.
template <typename T>
int RejectConversion(AssemblyState& state, const Converted<T>& c);
int RejectConversion(AssemblyState& state, TokenStatus status, std::string_view token, std::string_view text);

template <typename T>
int RejectConversion(AssemblyState& state, const Converted<T>& c) {
    return RejectConversion(state, c.status, c.token, c.text);
}

// Pure converters (no tokenizer). `token` is one token as NextToken gives it.

// Decimal with optional sign within 32 bits, or hexadecimal with "$", "x",
// "X", "0x" or "0X" (no sign, up to 32 bits: 0xFFFFFFFF is -1). Empty for
// any other text.
std::optional<std::int32_t> IntegerOf(std::string_view token);
// Inline, with ReadInteger: the operand read most often.
inline Converted<std::int32_t> ParseInteger(std::string_view token) {
    Converted<std::int32_t> c;
    auto v = IntegerOf(token);
    if (v) c.value = *v;
    else c.status = TokenStatus::InvalidInteger;
    c.token = token;
    c.text = token;
    return c;
}
// Hexadecimal digits with or without a prefix ("1a", "0x1a", "$1a", "x1a").
Converted<std::int32_t> ParseHexadecimal(std::string_view token);
// A hexadecimal number whose first two characters are a prefix ("0xF0").
Converted<std::int32_t> ParsePrefixedHex(std::string_view token);
// Optional sign, digits, optional "." fraction, optional exponent. "." always.
Converted<double> ParseReal(std::string_view token);
// Degrees to the 16-bit angle (x 65536/360, rounded half to even); the value
// must fit 32 bits and is stored by its low 16 bits.
Converted<std::int32_t> ParseAngle(std::string_view token);
// A real times 32767, rounded half to even, within 32 bits.
Converted<std::int32_t> ParseScaledFraction(std::string_view token);

// Latitude: [n|s]deg[:min[:sec]]; longitude: [e|w]deg[:min[:sec]].
Converted<double> ParseLatitudeDegrees(std::string_view token);
Converted<double> ParseLongitudeDegrees(std::string_view token);
Converted<std::int32_t> ParseLatitude16(std::string_view token);
Converted<std::int32_t> ParseLatitude32(std::string_view token);
struct Latitude48 {
    std::uint16_t fraction = 0;  // written first
    std::int32_t whole = 0;      // negated for the southern hemisphere
};
Converted<Latitude48> ParseLatitude48(std::string_view token);
Converted<std::int32_t> ParseLongitude32(std::string_view token);
Converted<std::int32_t> ParseLongitude16(std::string_view token);

// A label reference begins with ":".
bool IsLabelReference(std::string_view token);
// ":[8]" gives 8: the integer between ":[" and the last character, trimmed.
bool IsDirectDisplacement(std::string_view token);
Converted<std::int32_t> ParseDirectDisplacement(std::string_view token);

// A quoted text without its first and last characters.
std::string_view StripQuotes(std::string_view token);

// Reader forms: take the next token with NextToken and convert it.
inline Converted<std::int32_t> ReadInteger(AssemblyState& state) { return ParseInteger(NextToken(state)); }
Converted<std::int32_t> ReadHexadecimal(AssemblyState& state);
Converted<std::int32_t> ReadPrefixedHex(AssemblyState& state);
Converted<double> ReadReal(AssemblyState& state);
Converted<std::int32_t> ReadAngle(AssemblyState& state);
Converted<std::int32_t> ReadScaledFraction(AssemblyState& state);
Converted<std::int32_t> ReadLatitude16(AssemblyState& state);
Converted<std::int32_t> ReadLatitude32(AssemblyState& state);
Converted<Latitude48> ReadLatitude48(AssemblyState& state);
Converted<std::int32_t> ReadLongitude32(AssemblyState& state);
Converted<std::int32_t> ReadLongitude16(AssemblyState& state);

// A variable operand (named or hexadecimal). The token is returned in `token`.
struct VariableToken {
    VariableReadResult result;
    std::string_view token;
};
VariableToken ReadVariable(AssemblyState& state);

}  // namespace quorvel::library
