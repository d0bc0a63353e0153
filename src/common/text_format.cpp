/*
 * Turns numbers and text into the program's fixed text forms without the C library's locale, and
 * expands printf-style patterns with them. AppendFormat reads each "%" spec (left-align flag,
 * width, precision, type), takes the next argument and hands it to one of the Append building
 * blocks. It then pads the new piece with blanks to the width, measured from where the piece began
 * in `out`. Format wraps AppendFormat for a fresh string.
 */
#include "common/text_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorvel {

void AppendDecimal(std::string& out, std::int64_t v) {
    char buf[24];
    // 24 bytes hold any 64-bit value, since the longest, the minimum, has 19 digits and a sign.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendHexUpper(std::string& out, std::uint32_t v, int minDigits) {
    char buf[16];
    int n = 0;
    // Digits come out lowest first and are written back in reverse, after any zero padding: 4612
    // with minDigits 6 collects "4021" and appends "001204".
    do {
        buf[n++] = "0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    } while (v != 0);
    for (int i = n; i < minDigits; ++i) out.push_back('0');
    while (n > 0) out.push_back(buf[--n]);
}

void AppendFixed(std::string& out, double v, int decimals) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A value that does not fit the buffer prints as "0" rather than failing.
    if (r.ec != std::errc()) {
        out += "0";
        return;
    }
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    // A value that rounds to zero prints without a sign: "-0.00" would
    // tell a reader of something below zero that the digits do not show.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string_view::npos) s.remove_prefix(1);
    out += s;
}

void AppendScientific(std::string& out, double v, int precision) {
    if (precision < 1) precision = 1;
    if (!std::isfinite(v)) {
        out += std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
        return;
    }
    char buf[64];
    // std::to_chars wants the digits after the point, hence precision-1: 1.5 at precision 8 gives
    // "1.5000000e+00", rebuilt below as "1.5000000E+000".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    auto e = s.find('e');
    out += s.substr(0, e);
    out += 'E';
    std::string_view exp = s.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
        sign = exp[0];
        exp.remove_prefix(1);
    }
    out += sign;
    for (std::size_t i = exp.size(); i < 3; ++i) out += '0';
    out += exp;
}

void AppendThousands(std::string& out, double v, int decimals) {
    std::string plain;
    AppendFixed(plain, v, decimals);
    std::size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
    std::size_t dot = plain.find('.');
    std::size_t intEnd = dot == std::string::npos ? plain.size() : dot;
    out.append(plain, 0, start);
    // `left` counts the integer digits still to come, and a comma follows whenever that count is a
    // nonzero multiple of three: "1234567.50" becomes "1,234,567.50", with any minus sign copied
    // ahead of the loop.
    for (std::size_t i = start; i < intEnd; ++i) {
        out += plain[i];
        std::size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out.append(plain, intEnd, std::string::npos);
}

void PadLeft(std::string& out, std::size_t from, int width) {
    std::size_t len = out.size() - from;
    // A width of zero or less, or a piece already that wide, leaves `out` untouched.
    if (width > 0 && len < static_cast<std::size_t>(width))
        out.insert(from, static_cast<std::size_t>(width) - len, ' ');
}

void AppendFormat(std::string& out, std::string_view fmt, std::initializer_list<FmtArg> args) {
    auto arg = args.begin();
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        ++i;
        bool leftAlign = false;
        if (i < fmt.size() && fmt[i] == '-') {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') width = width * 10 + (fmt[i++] - '0');
        int precision = -1;
        if (i < fmt.size() && fmt[i] == '.') {
            precision = 0;
            ++i;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') precision = precision * 10 + (fmt[i++] - '0');
        }
        // A pattern cut off inside a spec, or a spec with no argument left, ends the output there,
        // and the rest of the pattern is dropped.
        if (i >= fmt.size()) break;
        char type = fmt[i];
        if (arg == args.end()) break;
        // Every spec consumes one argument, even an unknown type or an "s" given a number; those
        // print nothing but are still padded.
        const FormatArg& a = (arg++)->value;
        // A double is truncated toward zero, and text counts as 0.
        auto asInt = [&]() -> std::int64_t {
            if (auto p = std::get_if<std::int64_t>(&a)) return *p;
            if (auto p = std::get_if<double>(&a)) return static_cast<std::int64_t>(*p);
            return 0;
        };
        auto asReal = [&]() -> double {
            if (auto p = std::get_if<double>(&a)) return *p;
            if (auto p = std::get_if<std::int64_t>(&a)) return static_cast<double>(*p);
            return 0;
        };
        // Where this spec's piece begins, for the padding after the switch.
        std::size_t from = out.size();
        switch (type) {
            case 'd': {
                std::int64_t v = asInt();
                if (v < 0) out += '-';
                std::string digits;
                AppendDecimal(digits, v < 0 ? -v : v);
                // The precision counts digits only, after the sign: "%.3d" of -7 gives "-007".
                for (int k = static_cast<int>(digits.size()); k < precision; ++k) out += '0';
                out += digits;
                break;
            }
            case 'x':
                // The cast to 32 bits makes a negative value print as its two's complement, and
                // the minimum of one digit lets 0 print as "0".
                AppendHexUpper(out, static_cast<std::uint32_t>(asInt()), precision < 1 ? 1 : precision);
                break;
            case 'f': AppendFixed(out, asReal(), precision < 0 ? 6 : precision); break;
            case 'e': AppendScientific(out, asReal(), precision < 0 ? 15 : precision); break;
            case 'n': AppendThousands(out, asReal(), precision < 0 ? 2 : precision); break;
            case 's':
                if (auto p = std::get_if<std::string_view>(&a)) out += *p;
                break;
            case 'c': out += static_cast<char>(asInt()); break;
            default: break;
        }
        if (leftAlign) {
            std::size_t len = out.size() - from;
            if (len < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - len, ' ');
        } else {
            PadLeft(out, from, width);
        }
    }
}

std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args) {
    std::string s;
    AppendFormat(s, fmt, args);
    return s;
}

}  // namespace quorvel
