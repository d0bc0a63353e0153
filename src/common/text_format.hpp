// printf-style formatting with the rules every text of the system follows:
//   %[width][.precision]type, type one of d x f e n s c
//   - a width pads with blanks on the left, even when written with a leading
//     zero ("%06x" of 4612 is "  1204");
//   - a precision on d or x is the minimum number of digits, zero padded;
//   - x prints upper-case digits; a negative value prints as its 32-bit
//     two's complement;
//   - f prints fixed-point with "." as the decimal separator;
//   - e prints one digit, "." and precision-1 digits, "E", a sign and at least
//     three exponent digits ("%1.8e" of 1.5 is "1.5000000E+000");
//   - n prints fixed-point with "," thousands separators;
//   - "%-5s" pads on the right.
// Number formatting never depends on the process locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace quorvel {

using FormatArg = std::variant<std::int64_t, double, std::string_view>;

struct FmtArg {
    FormatArg value;
    FmtArg(int v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(unsigned v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(long v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(unsigned long v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(long long v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(unsigned long long v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(double v) : value(v) {}
    FmtArg(float v) : value(static_cast<double>(v)) {}
    FmtArg(std::string_view v) : value(v) {}
    FmtArg(const char* v) : value(std::string_view(v)) {}
    FmtArg(const std::string& v) : value(std::string_view(v)) {}
};

// Appends the formatted text to out (no allocation beyond out's growth).
void AppendFormat(std::string& out, std::string_view fmt, std::initializer_list<FmtArg> args);
std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args);

// Building blocks, also used directly on hot paths.
void AppendDecimal(std::string& out, std::int64_t v);
void AppendHexUpper(std::string& out, std::uint32_t v, int minDigits = 1);
void AppendFixed(std::string& out, double v, int decimals);
void AppendScientific(std::string& out, double v, int precision);  // the "e" rule above
void AppendThousands(std::string& out, double v, int decimals);     // the "n" rule above
void PadLeft(std::string& out, std::size_t from, int width);

}  // namespace quorvel
