// Texts for reals and angles that the assembler reads back to the very bits
// the model holds. The listing's own formats ("%7.1f", "%8.6f", degrees over
// 182.04 ...) are kept whenever they do; otherwise more digits are printed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Whether the text of `v` with `decimals` decimals (AppendFixed) reads back,
// as a double made a single, to the single `v`. Cheap: no text is made.
bool FixedReadsBack(double v, int decimals);

// Whether `text` (blanks around it allowed) reads back to the single `v`.
bool TextReadsBack(std::string_view text, float v);

// The value with `decimals` decimals when that reads back, otherwise in as
// many digits as it takes; padded with blanks to `width`. False (the text
// appended all the same) when the value is not finite: no text gives it back.
bool AppendReal(std::string& out, double v, int width, int decimals);

// Like AppendReal, but the value is always preceded by at least one blank:
// for columns of fixed width that a long value would run into.
bool AppendColumnReal(std::string& out, double v, int width, int decimals);

// "%1.<precision>e" (AppendScientific) when that text reads back to the
// single, otherwise with nine significant digits, which always do. False
// (the text appended all the same) when the value is not finite.
bool AppendScientificReal(std::string& out, float v, int precision);

// The value of a text as the assembler reads a real; 0 when it is none.
double ParsedReal(std::string_view text);

// A 16-bit angle in degrees: the listing's "%8.5f" of angle / 182.04 when
// it reads back to the angle, otherwise angle / 182.0444444 (always exact).
void AppendDegrees(std::string& out, std::int64_t angle);

}  // namespace quorvel
