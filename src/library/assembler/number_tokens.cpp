// Token readers for numbers, angles, latitudes and longitudes. Every
// conversion uses std::from_chars, so "." is the decimal point whatever the
// process locale.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

namespace {

// Builds a failed result: token is the whole token read and text the part of it the message
// quotes, which can be narrower, such as one piece of a degrees token or the inside of a
// displacement.
template <typename T>
Converted<T> Fail(TokenStatus status, std::string_view token, std::string_view text) {
    Converted<T> c;
    c.status = status;
    c.token = token;
    c.text = text;
    return c;
}

// A success quotes the whole token as both token and text; status is left as a default-built
// Converted has it.
template <typename T>
Converted<T> Good(T value, std::string_view token) {
    Converted<T> c;
    c.value = value;
    c.token = token;
    c.text = token;
    return c;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Hexadecimal digits only, at most 32 bits.
std::optional<std::uint32_t> HexDigits(std::string_view digits) {
    // An empty digit run is not a number, so a bare prefix such as "$" or "0x" fails.
    if (digits.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
        if (!IsHexDigit(c)) return std::nullopt;
        // OR-ing 0x20 turns 'A' to 'F' into 'a' to 'f', so both cases map to 10 to 15.
        int d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * 16 + static_cast<std::uint64_t>(d);
        // Checking after every digit keeps v well inside 64 bits and rejects anything past 32
        // bits. Leading zeros cost nothing: "000000001f" gives 31, while nine significant digits
        // such as "100000000" fail.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

// The hexadecimal prefix of an integer text: "$", "x", "X", "0x", "0X".
std::size_t HexPrefixLength(std::string_view t) {
    // A lone "x" or "X" counts as a prefix, as does "$". "0x" is tested only after these, so "0"
    // or "0123" have no prefix and read as decimal.
    if (t.empty()) return 0;
    if (t[0] == '$' || t[0] == 'x' || t[0] == 'X') return 1;
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return 2;
    return 0;
}

// Decimal with an optional sign, or hexadecimal behind a prefix, within int32; anything else gives
// nullopt.
std::optional<std::int32_t> IntegerText(std::string_view t) {
    // Most operands are short plain decimals, which cannot overflow: no
    // prefix or range checks for them.
    std::size_t minus = !t.empty() && t[0] == '-' ? 1 : 0;
    // The unsigned subtraction wraps for an empty text or a lone "-", which sends both to the
    // checked path. Otherwise this path takes 1 to 9 characters after an optional minus. For
    // "-1234", 5 - 1 - 1 = 3 < 9 and the loop returns -1234; nine digits cannot reach 2^31, so v
    // cannot overflow.
    if (t.size() - minus - 1 < 9) {
        std::int32_t v = 0;
        std::size_t i = minus;
        for (; i < t.size(); ++i) {
            unsigned d = static_cast<unsigned char>(t[i]) - unsigned{'0'};
            // Any non-digit (a '+', a blank, a prefix or a letter) leaves i short of the end and
            // falls through to the checked parse.
            if (d > 9) break;
            v = v * 10 + static_cast<std::int32_t>(d);
        }
        if (i == t.size()) return minus ? -v : v;
    }
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    if (std::size_t p = HexPrefixLength(t)) {
        auto v = HexDigits(t.substr(p));
        if (!v) return std::nullopt;
        // Eight hex digits fill the int32 bit for bit, so "$ffffffff" gives -1.
        return static_cast<std::int32_t>(*v);
    }
    bool negative = false;
    // The sign is taken only after the hex test, so "-$10" fails on its '$'.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : t) {
        if (!IsDigit(c)) return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        // 2^31 is let through so that "-2147483648" reads; the positive case is rejected just
        // below.
        if (v > 0x80000000ull) return std::nullopt;
    }
    if (!negative && v > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
}

// Powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// [+-] digits [. digits] [e [+-] digits], at least one mantissa digit.
std::optional<double> RealText(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::size_t mantissaDigits = 0, fractionDigits = 0;
    std::uint64_t mantissa = 0;  // meaningful up to 19 digits
    while (i < t.size() && IsDigit(t[i])) mantissa = mantissa * 10 + static_cast<std::uint64_t>(t[i++] - '0'), ++mantissaDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(t[i++] - '0'), ++mantissaDigits, ++fractionDigits;
    }
    // At least one digit is needed before or after the point: "." and "e5" fail, while ".5" and
    // "5." pass.
    if (mantissaDigits == 0) return std::nullopt;
    // Without an exponent, a mantissa a double holds exactly divided by an
    // exact power of ten is the correctly rounded value: what from_chars
    // gives, at a fraction of its cost.
    if (i == t.size() && mantissaDigits <= 19 && mantissa <= (std::uint64_t{1} << 53) && fractionDigits <= 22) {
        double v = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
        return negative ? -v : v;
    }
    // Here the exponent is checked only for shape; its value is left to from_chars.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over, such as a trailing letter or a second point, fails the token.
    if (i != t.size()) return std::nullopt;
    // from_chars takes no leading '+', so it is dropped. t cannot be empty here because a digit
    // was found.
    std::string_view body = t[0] == '+' ? t.substr(1) : t;
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large is not a number we can keep.
        bool tiny = false;
        auto e = body.find_first_of("eE");
        // Only a '-' right after the e counts as tiny: "1e-400" reads as 0.0 and "-1e-400" as
        // -0.0, while "1e400" fails.
        if (e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-') tiny = true;
        if (!tiny) return std::nullopt;
        return body[0] == '-' ? -0.0 : 0.0;
    }
    // The whole body must be consumed and the value must be finite.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounds half to even and checks the range of the target field.
std::optional<std::int32_t> RoundInto(long double v, std::int64_t lo, std::int64_t hi) {
    // NaN and infinities fail outright instead of reaching the comparisons.
    if (!std::isfinite(v)) return std::nullopt;
    // rint rounds as nearbyint does (the default mode: half to even) without
    // saving the floating-point environment, which costs more than the parse.
    long double r = std::rint(v);
    // The range is checked after rounding, so 32767.4 fits [-32768, 32767] as 32767, while 32767.5
    // rounds to 32768 and fails.
    if (r < static_cast<long double>(lo) || r > static_cast<long double>(hi)) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(r));
}

constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();

// Scales a real token and rounds it into [lo, hi].
Converted<std::int32_t> ScaledReal(std::string_view token, long double factor, std::int64_t lo,
                                   std::int64_t hi) {
    auto v = RealText(token);
    // A malformed text reports InvalidReal, and a value outside [lo, hi] after rounding reports
    // OutOfRange; both quote the whole token.
    if (!v) return Fail<std::int32_t>(TokenStatus::InvalidReal, token, token);
    // For an angle, "90" gives 90 × 182.0444444 = 16383.999996, which rounds to 16384. For
    // ParseScaledFraction, "0.5" gives 16383.5, which rounds half to even to 16384.
    auto r = RoundInto(static_cast<long double>(*v) * factor, lo, hi);
    if (!r) return Fail<std::int32_t>(TokenStatus::OutOfRange, token, token);
    return Good(*r, token);
}

// deg[:min[:sec]] after an optional hemisphere letter.
Converted<double> Degrees(std::string_view token, char positive, char negative) {
    std::string_view t = token;
    bool south = false;
    // The positive letter is dropped too, so "n45" and "45" read the same. Callers pass lower-case
    // letters, so "N45" is not stripped and fails as a real.
    if (!t.empty() && (t[0] == positive || t[0] == negative)) {
        south = t[0] == negative;
        t.remove_prefix(1);
    }
    double value = 0;
    const double divisors[] = {1.0, 60.0, 3600.0};
    // Up to three colon-separated pieces are degrees, minutes and seconds. Each is a full real
    // (sign, fraction, exponent) divided by 1, 60 or 3600 and added: "s10:30:36" gives -(10 + 0.5
    // + 0.01) = -10.51.
    for (int part = 0;; ++part) {
        std::size_t colon = t.find(':');
        std::string_view piece = t.substr(0, colon);
        // A fourth piece fails, quoting the rest of the token from that piece on, for example "4"
        // for "1:2:3:4".
        if (part > 2) return Fail<double>(TokenStatus::InvalidReal, token, t);
        auto v = RealText(piece);
        // An empty piece, as in "45:" or "45::30", fails quoting just that piece.
        if (!v) return Fail<double>(TokenStatus::InvalidReal, token, piece);
        value += *v / divisors[part];
        if (colon == std::string_view::npos) break;
        t.remove_prefix(colon + 1);
    }
    return Good(south ? -value : value, token);
}

// Metres of one degree of latitude: the double with bits 0x40FB21A8DF63AE32.
constexpr double kMetresPerDegree = 111130.55453842206;
constexpr long double kAngleUnitsPerDegree = 182.0444444L;
constexpr long double kLatitude16PerDegree = 217.05185L;
constexpr long double kLongitude32PerDegree = 11930464.7L;

template <typename Out>
Converted<Out> Rewrap(const Converted<double>& from) {
    // Carries a failure over to another value type; only status, token and text are kept.
    return Fail<Out>(from.status, from.token, from.text);
}

Converted<std::int32_t> DegreesInto(const Converted<double>& deg, long double factor, std::int64_t lo,
                                    std::int64_t hi) {
    // A failure from Degrees keeps its own status and its narrowed text.
    if (!deg.ok()) return Rewrap<std::int32_t>(deg);
    auto r = RoundInto(static_cast<long double>(deg.value) * factor, lo, hi);
    // A range failure quotes the whole token.
    if (!r) return Fail<std::int32_t>(TokenStatus::OutOfRange, deg.token, deg.token);
    return Good(*r, deg.token);
}

}  // namespace

// Ok gives an empty message.
std::string ConversionMessage(TokenStatus status, std::string_view text) {
    switch (status) {
        case TokenStatus::InvalidInteger: return "'" + std::string(text) + "' is not a valid integer value";
        case TokenStatus::InvalidReal: return "'" + std::string(text) + "' is not a valid floating point value";
        case TokenStatus::OutOfRange: return "Range check error";
        case TokenStatus::Ok: break;
    }
    return {};
}

int RejectConversion(AssemblyState& state, TokenStatus status, std::string_view token, std::string_view text) {
    if (status == TokenStatus::OutOfRange) {
        // Only a range error names the token, followed by three blanks, because its message
        // carries no text of its own.
        AppendLog(state, ErrorLinePrefix(state) + std::string(token) + "   " + ConversionMessage(status, text));
        state.errorCode = kErrRangeCheck;
    } else {
        AppendLog(state, ErrorLinePrefix(state) + ConversionMessage(status, text));
        state.errorCode = kErrInvalidNumber;
    }
    // A token that is itself ")" already closes the statement, so the skip is made only for other
    // tokens.
    if (token != ")") SkipToClosingParenthesis(state);
    return 0;
}

std::optional<std::int32_t> IntegerOf(std::string_view token) { return IntegerText(token); }

Converted<std::int32_t> ParseHexadecimal(std::string_view token) {
    std::string_view t = token;
    // The prefix is optional here and no sign is accepted, so "1f", "$1f" and "0x1f" all give 31.
    auto v = HexDigits(t.substr(HexPrefixLength(t)));
    if (!v) return Fail<std::int32_t>(TokenStatus::InvalidInteger, token, token);
    return Good(static_cast<std::int32_t>(*v), token);
}

Converted<std::int32_t> ParsePrefixedHex(std::string_view token) {
    // Whatever the token's first two characters are, they are replaced by "$0". So "0x1f" reads as
    // "$01f" = 31, and a token of two characters or fewer reads as "$0" = 0.
    std::string text = "$0";
    if (token.size() > 2) text += token.substr(2);
    auto v = IntegerText(text);
    if (!v) return Fail<std::int32_t>(TokenStatus::InvalidInteger, token, token);
    return Good(*v, token);
}

Converted<double> ParseReal(std::string_view token) {
    auto v = RealText(token);
    if (!v) return Fail<double>(TokenStatus::InvalidReal, token, token);
    return Good(*v, token);
}

Converted<std::int32_t> ParseAngle(std::string_view token) {
    return ScaledReal(token, kAngleUnitsPerDegree, kI32Min, kI32Max);
}

Converted<std::int32_t> ParseScaledFraction(std::string_view token) {
    return ScaledReal(token, 32767.0L, kI32Min, kI32Max);
}

Converted<double> ParseLatitudeDegrees(std::string_view token) { return Degrees(token, 'n', 's'); }
Converted<double> ParseLongitudeDegrees(std::string_view token) { return Degrees(token, 'e', 'w'); }

Converted<std::int32_t> ParseLatitude16(std::string_view token) {
    // The degree value is scaled and rounded half to even into the signed 16-bit range.
    return DegreesInto(ParseLatitudeDegrees(token), kLatitude16PerDegree, -32768, 32767);
}

Converted<std::int32_t> ParseLatitude32(std::string_view token) {
    // Degrees times metres per degree, rounded half to even to whole metres within int32.
    return DegreesInto(ParseLatitudeDegrees(token), static_cast<long double>(kMetresPerDegree), kI32Min,
                       kI32Max);
}

Converted<Latitude48> ParseLatitude48(std::string_view token) {
    auto deg = ParseLatitudeDegrees(token);
    if (!deg.ok()) return Rewrap<Latitude48>(deg);
    // The magnitude is split into truncated whole metres and a truncated remainder in units of
    // 1/65536 metre. One degree is 111130.55453842206 metres, which gives whole 111130 and
    // fraction trunc(0.55453842206 × 65536) = 36342.
    long double metres = std::fabs(static_cast<long double>(deg.value) * kMetresPerDegree);
    long double whole = std::trunc(metres);
    // Only the whole part is range-checked; the fraction stays below 65536 by construction.
    if (whole > static_cast<long double>(kI32Max)) return Fail<Latitude48>(TokenStatus::OutOfRange, token, token);
    Latitude48 v;
    v.whole = static_cast<std::int32_t>(whole);
    v.fraction = static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::trunc((metres - whole) * 65536.0L)));
    // The sign goes on the whole part only and the fraction keeps the magnitude's value, so -1
    // degree gives whole -111130 with fraction 36342.
    if (deg.value < 0) v.whole = -v.whole;
    return Good(v, token);
}

Converted<std::int32_t> ParseLongitude32(std::string_view token) {
    return DegreesInto(ParseLongitudeDegrees(token), kLongitude32PerDegree, kI32Min, kI32Max);
}

Converted<std::int32_t> ParseLongitude16(std::string_view token) {
    // Longitude in 16 bits uses the same factor per degree as angles.
    return DegreesInto(ParseLongitudeDegrees(token), kAngleUnitsPerDegree, -32768, 32767);
}

bool IsLabelReference(std::string_view token) { return !token.empty() && token[0] == ':'; }

// Every direct displacement also passes IsLabelReference, since both test the leading ':'.
bool IsDirectDisplacement(std::string_view token) {
    return token.size() >= 2 && token[0] == ':' && token[1] == '[';
}

Converted<std::int32_t> ParseDirectDisplacement(std::string_view token) {
    std::string_view inner;
    // The inside runs from after ":[" to before the last character, whatever that character is,
    // and is then trimmed: ":[ 12 ]" gives 12. A token of three characters or fewer leaves the
    // inside empty, which fails as an integer quoting the empty inside.
    if (token.size() > 3) inner = TrimControl(token.substr(2, token.size() - 3));
    auto v = IntegerText(inner);
    if (!v) return Fail<std::int32_t>(TokenStatus::InvalidInteger, token, inner);
    return Good(*v, token);
}

std::string_view StripQuotes(std::string_view token) {
    // Drops the first and last characters without checking that they are quotes; a token shorter
    // than two characters gives an empty view.
    if (token.size() < 2) return {};
    return token.substr(1, token.size() - 2);
}

// Each reader takes exactly one token from the state and converts it. Failures are returned, not
// logged; RejectConversion does the logging.
Converted<std::int32_t> ReadHexadecimal(AssemblyState& s) { return ParseHexadecimal(NextToken(s)); }
Converted<std::int32_t> ReadPrefixedHex(AssemblyState& s) { return ParsePrefixedHex(NextToken(s)); }
Converted<double> ReadReal(AssemblyState& s) { return ParseReal(NextToken(s)); }
Converted<std::int32_t> ReadAngle(AssemblyState& s) { return ParseAngle(NextToken(s)); }
Converted<std::int32_t> ReadScaledFraction(AssemblyState& s) { return ParseScaledFraction(NextToken(s)); }
Converted<std::int32_t> ReadLatitude16(AssemblyState& s) { return ParseLatitude16(NextToken(s)); }
Converted<std::int32_t> ReadLatitude32(AssemblyState& s) { return ParseLatitude32(NextToken(s)); }
Converted<Latitude48> ReadLatitude48(AssemblyState& s) { return ParseLatitude48(NextToken(s)); }
Converted<std::int32_t> ReadLongitude32(AssemblyState& s) { return ParseLongitude32(NextToken(s)); }
Converted<std::int32_t> ReadLongitude16(AssemblyState& s) { return ParseLongitude16(NextToken(s)); }

VariableToken ReadVariable(AssemblyState& s) {
    VariableToken v;
    v.token = NextToken(s);
    // The token is kept alongside the conversion result.
    v.result = ReadVariableToken(v.token);
    return v;
}

}  // namespace quorvel::library
