// Instruction texts: Light, Transform_Mat, conditions, interpolation, animation and vector jumps.
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "listing/angles.hpp"
#include "listing/exact_reals.hpp"
#include "listing/format_parts.hpp"
#include "listing/format_support.hpp"
#include "listing/variable_comments.hpp"
#include "model/operand_forms.hpp"

namespace quorvel::listing_format {

namespace {

// Whether singles computed from a form equal the instruction's reals.
bool SameSingles(const float* a, const DecodedInstruction& d, int firstField, int count) {
    // Each real is narrowed to a single first and the two are compared by bit pattern, not by
    // value, so 0.0 against -0.0 counts as a difference.
    for (int k = 0; k < count; ++k)
        if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(static_cast<float>(d.Real(firstField + k))))
            return false;
    return true;
}

// The angles of a statement's angle form, on a comment line put in at
// `statementStart`, for a statement that has to be written in its exact
// "m" form: "   Light( p ) angles, not exact:  45.0000  90.0000".
void AnglesComment(std::string& out, std::size_t statementStart, const DecodedInstruction& d, char form, std::string_view angles) {
    // Builds the whole comment line before inserting it, so the text already written after
    // `statementStart` moves down as one block. Trailing blanks of the angle texts are trimmed
    // first.
    std::string line = ";   ";
    line += d.info->name;
    line += "( ";
    line += form;
    line += " ) angles, not exact: ";
    while (!angles.empty() && angles.back() == ' ') angles.remove_suffix(1);
    line += angles;
    line += kNewLine;
    // Inserting shifts every later offset into `out`, so callers take what they need from
    // positions such as `form` or `first` before calling this.
    out.insert(statementStart, line);
}

}  // namespace

// Writes a light-type comment line, then the statement in the "p" form. Fields 10, 9, 8 and 7 are
// written in that reverse order. The result is false when any real's text would not read back.
bool Light(std::string& out, const DecodedInstruction& d) {
    bool exact = true;
    out += "; ****** ";
    out += LightTypeText(static_cast<std::uint16_t>(d.Int(0)));
    NewLine(out);
    // Taken after the light-type line, so an angles comment lands between that line and the
    // statement.
    const std::size_t statementStart = out.size();
    Prefix(out, d);
    // The position of the form letter, overwritten with 'm' when the angles fail to give the
    // direction back.
    std::size_t form = out.size();
    out += "p ";
    Dec(out, d.Int(0));
    for (int k = 1; k <= 3; ++k) {
        out += ' ';
        exact &= AppendReal(out, d.Real(k), 7, 1);
    }
    out += ' ';
    Dec(out, d.Int(4));
    out += ' ';
    exact &= AppendReal(out, d.Real(5), 6, 4);
    out += ' ';
    exact &= AppendReal(out, d.Real(6), 6, 4);
    out += ' ';
    Hex(out, d.Int(10), 2);
    out += ' ';
    Dec(out, d.Int(9));
    out += ' ';
    Dec(out, d.Int(8));
    out += ' ';
    Dec(out, d.Int(7));
    NewLine(out);
    // Fields 11 to 13 become two angles printed with 4 decimals. Each printed text is parsed as
    // the assembler would read it and turned back into a direction, which must match the stored
    // singles.
    VectorAngles a = VectorToAngles(d.Real(11), d.Real(12), d.Real(13));
    out += kTab;
    std::size_t first = out.size();
    FixedW(out, a.first, 8, 4);
    // The +1 skips the blank written next, so the first angle's text is `substr(first, second - 1
    // - first)`.
    std::size_t second = out.size() + 1;
    out += ' ';
    FixedW(out, a.second, 8, 4);
    std::string_view texts(out);
    auto direction = LightDirectionFromAngles(ParsedReal(texts.substr(first, second - 1 - first)),
                                              ParsedReal(texts.substr(second)));
    if (!SameSingles(direction.data(), d, 11, 3)) {
        // The angles do not give the direction back: the "m" form with the
        // direction's three reals, the angles above it.
        const std::string angles = out.substr(first);
        // `resize(first)` drops both angle texts but keeps the tab, and the three direction reals
        // are written in their place.
        out[form] = 'm';
        out.resize(first);
        AnglesComment(out, statementStart, d, 'p', angles);
        for (int k = 11; k <= 13; ++k) {
            if (k > 11) out += ' ';
            exact &= AppendReal(out, d.Real(k), 8, 4);
        }
    }
    End(out);
    return exact;
}

bool TransformMat(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    bool exact = true;
    // The RIFF layout always takes the matrix form. Any other layout tries the angle form first.
    bool matrixForm = c.mdlFormat == kLayoutRiff;
    std::array<double, 9> m;
    for (std::size_t k = 0; k < 9; ++k) m[k] = d.Real(3 + static_cast<int>(k));
    std::array<double, 9> angles{};
    std::string anglesText;
    if (!matrixForm) {
        // The "a" form only when its angles give the nine reals back.
        angles = MatrixToAngles(m);
        std::array<double, 3> parsed{};
        for (std::size_t k = 0; k < 3; ++k) {
            // Each angle is parsed from its own printed text, so the check uses exactly what the
            // listing shows, at 6 decimals.
            std::size_t from = anglesText.size();
            FixedW(anglesText, angles[k], 8, 6);
            parsed[k] = ParsedReal(std::string_view(anglesText).substr(from));
            anglesText += k < 2 ? "  " : " ";
        }
        auto back = MatrixFromAngles(parsed[0], parsed[1], parsed[2]);
        matrixForm = !SameSingles(back.data(), d, 3, 9);
        // Inserted at the current end, before the statement is written, so the comment sits
        // directly above it.
        if (matrixForm) AnglesComment(out, out.size(), d, 'a', anglesText);
    }
    Prefix(out, d);
    out += matrixForm ? 'm' : 'a';
    for (int k = 0; k < 3; ++k) {
        out += "  ";
        exact &= AppendReal(out, d.Real(k), 7, 1);
    }
    NewLine(out);
    // Writes one matrix row of three reals. Only the last row closes the statement.
    auto row = [&](std::size_t first, bool last) {
        out += kTab;
        out += kTab;
        for (std::size_t k = 0; k < 3; ++k) {
            exact &= AppendReal(out, m[first + k], 8, 6);
            out += k < 2 ? "  " : " ";
        }
        if (last) out += " )";
        NewLine(out);
    };
    if (matrixForm) {
        row(0, false);
        row(3, false);
        row(6, true);
    } else {
        out += kTab;
        out += kTab;
        out += anglesText;
        out += " )";
        NewLine(out);
    }
    return exact;
}

void IfVarRange(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    if (d.Int(0) < 0) {
        out += ";***** Backward 16bit conditional Jump displacement *******";
        NewLine(out);
    }
    Prefix(out, d);
    TargetLabel(out, d, c);
    out += " 0x";
    Hex(out, d.Int(1), 2);
    out += ' ';
    Dec(out, d.Int(2));
    out += ' ';
    Dec(out, d.Int(3));
    End(out);
    // The trailing comment line calls `AppendLabelDigits` directly, without `TargetLabel`'s
    // bracket fallback, so it always names a label.
    out += ";     Skips to :L";
    AppendLabelDigits(out, d.Target(0), c);
    out += "  ";
    AppendRangeVariableText(out, static_cast<std::uint16_t>(d.Int(1)));
    out += " not in range ";
    Dec(out, d.Int(2));
    out += " to ";
    Dec(out, d.Int(3));
    NewLine(out);
}

bool IfInF(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    bool exact = true;
    Prefix(out, d);
    TargetLabel(out, d, c);
    out += ' ';
    Hex(out, d.Int(1), 2);
    out += ' ';
    // The comment line below repeats the bounds through `FixedW`. Only these two `AppendReal`
    // calls decide the result.
    exact &= AppendReal(out, d.Real(2), 3, 1);
    out += "  ";
    exact &= AppendReal(out, d.Real(3), 3, 1);
    End(out);
    out += ";     Skips to :L";
    AppendLabelDigits(out, d.Target(0), c);
    out += "  ";
    AppendRealRangeVariableText(out, static_cast<std::uint16_t>(d.Int(1)));
    out += " not in range ";
    FixedW(out, d.Real(2), 3, 1);
    out += " to ";
    FixedW(out, d.Real(3), 3, 1);
    NewLine(out);
    return exact;
}

void Interpolate(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    std::int64_t disp = d.Int(0);
    // A zero displacement is handed to `WriteZeroInterpolate` entirely.
    if (disp == 0) return WriteZeroInterpolate(out, d);
    Prefix(out, d);
    AdjacentOrLabel(out, d, c);
    out += " 0x";
    Hex(out, d.Int(1), 2);
    out += ' ';
    // With k = 2 and then 4, this writes two pairs of a decimal field and the hex field after it.
    for (int k = 2; k <= 4; k += 2) {
        Dec(out, d.Int(k));
        out += " 0x";
        Hex(out, d.Int(k + 1), 2);
        out += ' ';
    }
    End(out);
}

// False when a real is not finite (no text reads back as one).
bool Animate(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    bool adjacent = AdjacentOrLabel(out, d, c);
    // One blank after the "[1]"/"[-1]" bracket form, two after a label.
    out += adjacent ? " " : "  ";
    for (int k = 1; k <= 3; ++k) {
        Dec(out, d.Int(k));
        out += "  ";
    }
    NewLine(out);
    out += kTab;
    out += kTab;
    Sci(out, d.Real(4));
    out += kTab;
    Sci(out, d.Real(5));
    out += kTab;
    Sci(out, d.Real(6));
    End(out);
    // The `Sci` texts are not checked further. Only a non-finite real makes the result false.
    return std::isfinite(d.Real(4)) && std::isfinite(d.Real(5)) && std::isfinite(d.Real(6));
}

void TransformCall(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    if (d.Int(0) < 0) {
        out += ";***** Backward 16bit displacement to Call Address *******";
        NewLine(out);
    }
    Prefix(out, d);
    TargetLabel(out, d, c);
    for (int k = 1; k <= 3; ++k) {
        out += ' ';
        Dec(out, d.Int(k));
    }
    NewLine(out);
    // The second line is indented by 19 blanks.
    out.append(19, ' ');
    // With k = 4, 6 and 8, this writes three pairs of an angle and a hex field, with no blank
    // after the last pair.
    for (int k = 4; k <= 8; k += 2) {
        Deg(out, d.Int(k));
        out += " 0x";
        Hex(out, d.Int(k + 1), 2);
        if (k < 8) out += ' ';
    }
    End(out);
}

void VectorJump(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    // The three 16-bit fields are scaled by 1/32767 before conversion. For example, 32767 becomes
    // 1.0.
    VectorAngles a = VectorToAngles(d.Int(1) / kUnit, d.Int(2) / kUnit, d.Int(3) / kUnit);
    const std::size_t statementStart = out.size();
    Prefix(out, d);
    TargetLabel(out, d, c);
    std::size_t form = out.size();
    out += " p  ";
    std::size_t first = out.size();
    FixedW(out, a.first, 10, 8);
    // The +2 covers the two blanks written next, matching `second - 2 - first` below.
    std::size_t second = out.size() + 2;
    out += "  ";
    FixedW(out, a.second, 10, 8);
    std::string_view texts(out);
    auto vector = VectorJumpFromAngles(ParsedReal(texts.substr(first, second - 2 - first)),
                                       ParsedReal(texts.substr(second)));
    bool anglesReadBack = true;
    // The vector rebuilt from the parsed angle texts must equal each stored field taken as a
    // signed 16-bit value.
    for (int k = 0; k < 3; ++k) anglesReadBack = anglesReadBack && vector[static_cast<std::size_t>(k)] == static_cast<std::int16_t>(d.Int(k + 1));
    if (!anglesReadBack) {
        // The vector as it stands, the angles above it.
        const std::string angles = out.substr(first);
        // `resize(form)` removes " p  " and both angles. The "m" form then gives the three fields
        // as signed 16-bit numbers, each followed by a blank.
        out.resize(form);
        AnglesComment(out, statementStart, d, 'p', angles);
        out += " m ";
        for (int k = 1; k <= 3; ++k) {
            Dec(out, static_cast<std::int16_t>(d.Int(k)));
            out += ' ';
        }
    } else {
        // When the angles read back, the distance just follows the second angle after two blanks.
        out += "  ";
    }
    // Six decimals of distance / 32767 always read back to the distance.
    FixedW(out, d.Int(4) / kUnit, 8, 6);
    End(out);
}

}  // namespace quorvel::listing_format
