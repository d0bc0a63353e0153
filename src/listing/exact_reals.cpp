/*
 * Decides, for each real or angle the listing prints, whether the usual text would parse back to
 * the same 32-bit pattern, and prints more digits when it would not. The check parses text as a
 * double, narrows it to a single and compares bit patterns. AppendReal, AppendScientificReal and
 * AppendDegrees each try the listing's format first and then fall back, with AppendAllDigits as
 * the last fallback.
 */
#include "listing/exact_reals.hpp"

#include <bit>
#include <charconv>
#include <cmath>

#include "common/text_format.hpp"
#include "model/operand_forms.hpp"

namespace quorvel {

namespace {

// This compares bits, so +0 and -0 differ, and -0.0 never matches a text without a sign.
bool SameSingle(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Nine significant digits, or the shortest text of the double when those do
// not read back (a double rounding on the way through the double).
void AppendAllDigits(std::string& out, double v) {
    char buf[64];
    // Nine significant digits identify a single, but reading goes through a double first, and that
    // double rounding can land on a neighbouring single. In that case the shortest double text of
    // the widened value is used, which reads back exactly.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::general, 9);
    std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    if (!TextReadsBack(text, static_cast<float>(v))) {
        r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(static_cast<float>(v)));
        text = std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
    }
    out += text;
}

}  // namespace

bool FixedReadsBack(double v, int decimals) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (!std::isfinite(v) || decimals < 0 || decimals > 8) return false;
    // A single times a power of ten up to 1e8 is exact in a double, so this
    // is the printed decimal; dividing it again rounds as reading the text does.
    const double p = kPowers[decimals];
    double k = std::nearbyint(v * p);
    // For v = -0.0, k becomes +0, so the comparison fails and AppendReal prints more digits
    // instead of losing the sign.
    if (k == 0) k = 0;  // a value that rounds to zero is printed without a sign
    return SameSingle(static_cast<float>(k / p), static_cast<float>(v));
}

double ParsedReal(std::string_view text) {
    text = Trimmed(text);
    // from_chars does not accept a leading '+', so it is dropped here. Any text left unparsed
    // makes the result 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return 0;
    return v;
}

bool TextReadsBack(std::string_view text, float v) {
    text = Trimmed(text);
    double parsed = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole trimmed text must parse; a trailing character or a leading '+' makes it fail to
    // read back.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    return SameSingle(static_cast<float>(parsed), v);
}

bool AppendReal(std::string& out, double v, int width, int decimals) {
    std::size_t from = out.size();
    // A non-finite value still takes the fixed format, since no text reads back; the false return
    // tells the caller.
    if (FixedReadsBack(v, decimals) || !std::isfinite(v)) AppendFixed(out, v, decimals);
    else AppendAllDigits(out, v);
    PadLeft(out, from, width);
    return std::isfinite(v);
}

bool AppendColumnReal(std::string& out, double v, int width, int decimals) {
    std::size_t from = out.size();
    bool finite = AppendReal(out, v, width, decimals);
    // When PadLeft added no blank because the text already fills the width, one is inserted. For
    // example, width 12 with a 13-character value gives 14 characters.
    if (out[from] != ' ') out.insert(out.begin() + static_cast<std::ptrdiff_t>(from), ' ');
    return finite;
}

bool AppendScientificReal(std::string& out, float v, int precision) {
    std::size_t from = out.size();
    AppendScientific(out, v, precision);
    // Non-finite values keep the first text and report false. Finite values try the given
    // precision, then nine digits, then AppendAllDigits.
    if (!std::isfinite(v)) return false;
    if (TextReadsBack(std::string_view(out).substr(from), v)) return true;
    out.resize(from);
    AppendScientific(out, v, 9);
    if (TextReadsBack(std::string_view(out).substr(from), v)) return true;
    out.resize(from);
    AppendAllDigits(out, v);
    return true;
}

void AppendDegrees(std::string& out, std::int64_t angle) {
    std::size_t from = out.size();
    // The units are compared as 16-bit values, so a negative angle matches its unsigned bit
    // pattern. If the short divisor's text misses, the longer divisor is used instead.
    AppendFixed(out, static_cast<double>(angle) / 182.04, 5);
    auto units = DegreesToAngleUnits(ParsedReal(std::string_view(out).substr(from)));
    if (!units || static_cast<std::uint16_t>(*units) != static_cast<std::uint16_t>(angle)) {
        out.resize(from);
        AppendFixed(out, static_cast<double>(angle) / 182.0444444, 5);
    }
    PadLeft(out, from, 8);
}

}  // namespace quorvel
