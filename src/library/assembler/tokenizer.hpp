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
#include "library/assembler/text_scan.hpp"
#include "model/variables.hpp"

namespace quorvel::library {

// ---------------------------------------------------------------- lines

struct SourceLine {
    std::string keyword;  // first token ("points(", ":l12", "return"); empty for an empty line
    char firstChar = ';';  // ';' for an empty line
    bool empty = true;
};

// Normalises a raw line into state.currentLine (trimmed, lower case and tabs
// as blanks outside quotes; a comment line stays as written) and loads
// state.statementRest with what follows the keyword; statementLine views
// currentLine.
SourceLine ReadSourceLine(AssemblyState& state, std::string_view rawLine);

// The same for a line known to be normalised already (NormaliseLineInto
// would not change it): statementLine and the statement's rest view the line
// itself, which must outlive the statement; currentLine is left alone.
SourceLine ReadNormalisedSourceLine(AssemblyState& state, std::string_view line);

// Removes every character of code 32 or less from both ends.
std::string TrimControl(std::string_view text);
inline std::string_view TrimControlView(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    return std::string_view(text.data() + b, e - b);
}

// A raw line the way a statement's line reads: trimmed and, unless it is a
// comment, normalised (lower case and tabs as blanks outside quotes). The
// result goes to `out`, whose storage is reused.
void NormaliseLineInto(std::string_view rawLine, std::string& out);

// The next token of the current statement. May read continuation lines from
// state.input (each adds 1 to lineNumber). A quoted token keeps its quotes and
// case; one without its closing quote counts an error and logs
// "Error in Line N -  <statementLine>  Closing quotes omitted".
// When the file has ended the last token comes back unchanged; after that
// the token is empty and InputExhausted() is true.
std::string NextToken(AssemblyState& state);
// Every token form (quoted texts, comments, line ends): the path of
// NextTokenView for what is not a plain token followed by a blank.
std::string_view NextTokenGeneral(AssemblyState& state);

// The same token as a view, valid until the next token or line is read.
// Inline: most tokens are plain and followed by a blank on their line.
inline std::string_view NextTokenView(AssemblyState& state) {
    std::string_view rest = state.statementRest.view();
    if (!rest.empty() && rest[0] != '"' && rest[0] != ';') {
        std::size_t blank = FindByte(rest, ' ');
        if (blank < rest.size()) {
            std::size_t next = blank + 1;
            while (next < rest.size() && static_cast<unsigned char>(rest[next]) <= 32) ++next;
            state.statementRest.View(std::string_view(rest.data() + next, rest.size() - next));
            return std::string_view(rest.data(), blank);
        }
    }
    return NextTokenGeneral(state);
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

template <typename T>
struct Converted {
    TokenStatus status = TokenStatus::Ok;
    T value{};
    std::string token;  // the token as taken (for the error line)
    std::string text;   // the text the message names ("%s"); usually the token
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
int RejectConversion(AssemblyState& state, TokenStatus status, const std::string& token,
                     const std::string& text);

template <typename T>
int RejectConversion(AssemblyState& state, const Converted<T>& c) {
    return RejectConversion(state, c.status, c.token, c.text);
}

// Pure converters (no tokenizer). `token` is one token as NextToken gives it.

// Decimal with optional sign within 32 bits, or hexadecimal with "$", "x",
// "X", "0x" or "0X" (no sign, up to 32 bits: 0xFFFFFFFF is -1).
Converted<std::int32_t> ParseInteger(std::string_view token);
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

// The same conversions without the record, for the hot paths: the value,
// or nothing exactly where the Parse form fails (out of range included).
std::optional<std::int32_t> IntegerValueGeneral(std::string_view token);
// Short plain decimals (most operands), which cannot overflow: true with
// the value, false for any other text (left to IntegerValueGeneral).
inline bool ShortDecimalValue(std::string_view token, std::int32_t& value) {
    std::size_t minus = !token.empty() && token[0] == '-' ? 1 : 0;
    if (token.size() - minus - 1 >= 9) return false;
    std::int32_t v = 0;
    for (std::size_t i = minus; i < token.size(); ++i) {
        unsigned d = static_cast<unsigned char>(token[i]) - unsigned{'0'};
        if (d > 9) return false;
        v = v * 10 + static_cast<std::int32_t>(d);
    }
    value = minus ? -v : v;
    return true;
}
inline std::optional<std::int32_t> IntegerValue(std::string_view token) {
    std::int32_t v = 0;
    if (ShortDecimalValue(token, v)) return v;
    return IntegerValueGeneral(token);
}
std::optional<double> RealValue(std::string_view token);
std::optional<std::int32_t> AngleValue(std::string_view token);
std::optional<std::int32_t> ScaledFractionValue(std::string_view token);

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
std::string StripQuotes(std::string_view token);

// Reader forms: take the next token with NextToken and convert it.
Converted<std::int32_t> ReadInteger(AssemblyState& state);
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
    std::string token;
};
VariableToken ReadVariable(AssemblyState& state);

}  // namespace quorvel::library
