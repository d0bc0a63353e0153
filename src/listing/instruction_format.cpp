/*
 * Writes the listing text of one decoded instruction by dispatching on the operand form its table
 * entry gives, either to one small formatter per form or to a shared writer. Each formatter
 * appends its prefix, operands and line end. It returns false when the text would not assemble
 * back to the same bytes, and FormatInstruction then hands the text written from the recorded
 * start to WriteRawAfterText. An instruction whose length cut off fixed fields skips the text form
 * and is written raw. FormatInstructionAt joins decoding and formatting, and both return the next
 * instruction's offset.
 */
#include "listing/instruction_format.hpp"

#include <string_view>

#include "common/text_format.hpp"
#include "listing/data_tables.hpp"
#include "listing/exact_reals.hpp"
#include "listing/format_parts.hpp"
#include "listing/format_support.hpp"
#include "listing/variable_comments.hpp"
#include "model/dialect_limits.hpp"
#include "model/instruction_set.hpp"
#include "model/operand_forms.hpp"

namespace quorvel {

using namespace listing_format;

namespace {

// One formatter per operand form. Each returns false when its text would
// not give the instruction's bytes back.

bool Bare(std::string& out, const DecodedInstruction& d) {
    // There are no operands, so nothing can be lost and the result is always true.
    Prefix(out, d);
    NewLine(out);
    return true;
}

bool Decimal(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Dec(out, d.Int(0));
    End(out);
    return true;
}

bool Marker(std::string& out, const DecodedInstruction& d) {
    // The complete Decimal line is written first, so the landing-light note follows as a separate
    // comment line.
    Decimal(out, d);
    out += "; ***Any calls immediately following this line are to Landing Light Routines.";
    NewLine(out);
    return true;
}

bool Transparency(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Dec(out, d.Int(0));
    // Any non-zero first field counts as set, and the two comments differ in the blanks before
    // them as well as in wording.
    out += d.Int(0) != 0 ? " )    ;*** Set Transparent mode ***" : " )     ;*** Clear Transparent mode ***";
    NewLine(out);
    // The text carries only the first field, so a non-zero second field cannot come back from it.
    return d.Int(1) == 0;  // the second word is not shown
}

bool HexVariable(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    out += "0x";
    Hex(out, d.Int(0), 2);
    End(out);
    return true;
}

bool ColourPair(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    out += "0x";
    Hex(out, d.Int(0), 2);
    out += " 0x";
    Hex(out, d.Int(1), 2);
    End(out);
    // A code that shares another code's keyword returns false here, so its bytes are also written
    // raw after the text.
    return d.info->ownsKeyword;  // 0x50's keyword reads back as 0x14
}

bool RgbColour(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    out += ' ';
    // Fields are written out of table order: field 1 in hexadecimal first, then fields 0, 2 and 3
    // in decimal.
    Hex(out, d.Int(1), 2);
    out += ' ';
    Dec(out, d.Int(0));
    out += ' ';
    Dec(out, d.Int(2));
    out += ' ';
    Dec(out, d.Int(3));
    End(out);
    return true;
}

// A percentage: two decimals when they give the value back (two
// neighbouring values can share them), otherwise four.
bool Brightness(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    out += ' ';
    std::size_t from = out.size();
    // kUnit stands for 100 percent, so a field equal to half of kUnit gives 50.00.
    double percent = static_cast<double>(d.Int(0)) * 100.0 / kUnit;
    AppendFixed(out, percent, 2);
    // The two-decimal text just written is parsed back into a raw value. When its low 16 bits
    // differ from the field's, the text is cut back to `from` and rewritten with four decimals.
    auto back = BrightnessFromPercent(ParsedReal(std::string_view(out).substr(from)));
    if (!back || static_cast<std::uint16_t>(*back) != static_cast<std::uint16_t>(d.Int(0))) {
        out.resize(from);
        AppendFixed(out, percent, 4);
    }
    End(out);
    return true;
}

bool ThreeDecimals(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    for (int k = 0; k < 3; ++k) {
        out += ' ';
        Dec(out, d.Int(k));
    }
    End(out);
    return true;
}

bool VariableAndValue(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    out += " 0x";
    Hex(out, d.Int(0), 4);
    out += ' ';
    Dec(out, d.Int(1));
    End(out);
    return true;
}

bool TwoVariables(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    out += " 0x";
    Hex(out, d.Int(0), 4);
    out += "  0x";
    Hex(out, d.Int(1), 4);
    // The line is closed here with two blanks and a parenthesis instead of through End.
    out += "  )";
    NewLine(out);
    return true;
}

bool LibraryObject(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Dec(out, d.Int(0));
    for (int k = 1; k <= 4; ++k) {
        // Only the first hexadecimal word gets two blanks before it; the other three get three.
        out += k == 1 ? "  0x" : "   0x";
        Hex(out, d.Int(k), 8);
    }
    End(out);
    return true;
}

bool TwoDecimals(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Dec(out, d.Int(0));
    out += ' ';
    Dec(out, d.Int(1));
    End(out);
    return true;
}

bool Version(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Hex(out, d.Int(0), 4);
    End(out);
    return true;
}

bool Label(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    TargetLabel(out, d, c);
    End(out);
    return true;
}

bool LabelAngles(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    TargetLabel(out, d, c);
    for (int k = 1; k <= 3; ++k) {
        out += ' ';
        // Fields 1 to 3 go through Deg, while field 0 is the displacement that TargetLabel writes.
        Deg(out, d.Int(k));
    }
    End(out);
    return true;
}

bool LabelVariable(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    TargetLabel(out, d, c);
    out += "  0x";
    Hex(out, d.Int(1), 3);
    End(out);
    return true;
}

bool LightBeamCall(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    TargetLabel(out, d, c);
    out += ' ';
    Hex(out, d.Int(1), 2);
    for (int k = 2; k <= 4; ++k) {
        out += ' ';
        Dec(out, d.Int(k));
    }
    End(out);
    return true;
}

bool LabelTwoDecimals(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    TargetLabel(out, d, c);
    out += ' ';
    Dec(out, d.Int(1));
    out += ' ';
    Dec(out, d.Int(2));
    End(out);
    return true;
}

bool CrashStart(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    // The 'L' is written here, ahead of whatever TargetLabel appends.
    out += 'L';
    TargetLabel(out, d, c);
    out += " 0x";
    Hex(out, d.Int(1), 4);
    End(out);
    return true;
}

bool VarBaseOverride(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    // A zero displacement is written as a commented VarBaseOverride line followed by a dwx line of
    // fixed words.
    if (d.Int(0) != 0) {
        Label32(out, d, c);
        return true;
    }
    out += ";   VarBaseOverride( [0] )";
    NewLine(out);
    out += "    dwx( 009F 0000 0000 )";
    NewLine(out);
    return true;
}

bool SetScaleX(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    LocalTarget(out, d, c);
    for (int k = 1; k <= 3; ++k) {
        out += ' ';
        Dec(out, d.Int(k));
    }
    End(out);
    return true;
}

bool RefPoint(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    LocalTarget(out, d, c);
    out += "  0x";
    // Field 4 is written before fields 1 and 2, as a three-digit hexadecimal word, and field 0
    // goes to LocalTarget.
    Hex(out, d.Int(4), 3);
    out += "  v1= ";
    Dec(out, d.Int(1));
    out += "  v2= ";
    Dec(out, d.Int(2));
    End(out);
    // Field 3 is left out of the text, so only a zero there can come back.
    return d.Int(3) == 0;  // the word at +8 is not shown
}

bool IfVarAnd(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    Prefix(out, d);
    TargetLabel(out, d, c);
    out += "  0x";
    Hex(out, d.Int(1), 2);
    out += "  0x";
    Hex(out, d.Int(2), 4);
    End(out);
    // The comment for the low 16 bits of field 1 is appended after End's text, then the line is
    // ended again.
    AppendMaskVariableComment(out, static_cast<std::uint16_t>(d.Int(1)));
    NewLine(out);
    return true;
}

bool NoTextForm(std::string& out, const DecodedInstruction& d) {
    // Returning true keeps FormatInstruction from adding a second raw copy after this raw text.
    WriteRaw(out, d, "without a text form");
    return true;
}

// The text of an instruction; false when the text would not give the
// instruction's bytes back.
bool FormatText(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    // Codes only the assembler writes have no listing text.
    if (d.info->prefix.empty()) return NoTextForm(out, d);
    using F = OperandForm;
    // Forms whose writers return nothing count as exact. Points and VecPoints share one writer and
    // differ only in a count, their closing text and a limit.
    switch (d.info->form) {
        case F::None: return NoTextForm(out, d);
        case F::Bare: return Bare(out, d);
        case F::Decimal: return Decimal(out, d);
        case F::Marker: return Marker(out, d);
        case F::Transparency: return Transparency(out, d);
        case F::HexVariable: return HexVariable(out, d);
        case F::ColourPair: return ColourPair(out, d);
        case F::RgbColour: return RgbColour(out, d);
        case F::Brightness: return Brightness(out, d);
        case F::ThreeDecimals: return ThreeDecimals(out, d);
        case F::VariableAndValue: return VariableAndValue(out, d);
        case F::TwoVariables: return TwoVariables(out, d);
        case F::LibraryObject: return LibraryObject(out, d);
        case F::TwoDecimals: return TwoDecimals(out, d);
        case F::Version: return Version(out, d);
        case F::Label: return Label(out, d, c);
        case F::LabelAngles: return LabelAngles(out, d, c);
        case F::LabelVariable: return LabelVariable(out, d, c);
        case F::LightBeamCall: return LightBeamCall(out, d, c);
        case F::LabelTwoDecimals: return LabelTwoDecimals(out, d, c);
        case F::CrashStart: return CrashStart(out, d, c);
        case F::Label32: Label32(out, d, c); return true;
        case F::VarBaseOverride: return VarBaseOverride(out, d, c);
        case F::TransformCall: TransformCall(out, d, c); return true;
        case F::VectorJump: VectorJump(out, d, c); return true;
        case F::Interpolate: Interpolate(out, d, c); return true;
        case F::Animate: return Animate(out, d, c);
        case F::SetScaleX: return SetScaleX(out, d, c);
        case F::RefPoint: return RefPoint(out, d, c);
        // RefPt has a form of its own but is written raw, like None.
        case F::RefPt: return NoTextForm(out, d);
        case F::IfVarRange: IfVarRange(out, d, c); return true;
        case F::IfInF: return IfInF(out, d, c);
        case F::IfVarAnd: return IfVarAnd(out, d, c);
        case F::Points: return Points(out, d, 3, " )", kPointsNumberLimit);
        case F::VecPoints: return Points(out, d, 6, ")", kVecPointsNumberLimit);
        case F::Poly: return Poly(out, d, c);
        case F::VecPoly: VecPoly(out, d); return true;
        case F::TexPoly: return TexPoly(out, d, c);
        case F::TexVecPoly: TexVecPoly(out, d); return true;
        case F::Bitmap: return Bitmap(out, d);
        case F::LoadBitMap: return LoadBitMap(out, d);
        case F::Light: return Light(out, d);
        case F::TransformMat: return TransformMat(out, d, c);
        case F::CrashOctTree: return WriteCrashOctTree(out, d, c);
        case F::VertexList: return VertexList(out, d);
        case F::MaterialList: return MaterialList(out, d);
        case F::TextureList: return TextureList(out, d);
        case F::TriangleList: return DrawTriList(out, d);
        case F::LineList: return DrawLineList(out, d);
    }
    // This is reached only for a form value outside the cases listed above.
    return NoTextForm(out, d);
}

}  // namespace

std::int64_t FormatInstruction(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    // The next offset is fixed before formatting, so the walk advances by the decoded length
    // whatever text gets written.
    const std::int64_t next = d.offset + d.length;
    if (!d.fieldsComplete) {
        WriteRaw(out, d, "with a bad length");
        return next;
    }
    // start marks where this instruction's text begins, so WriteRawAfterText sees only this
    // instruction's text.
    const std::size_t start = out.size();
    if (!FormatText(out, d, c)) WriteRawAfterText(out, start, d);
    return next;
}

std::optional<std::int64_t> FormatInstructionAt(std::string& out, Bytes file, std::int64_t offset,
                                                const ListingContext& c) {
    auto d = DecodeInstruction(file, offset);
    // A failed decode appends nothing and returns empty, leaving the caller to decide how to go
    // on.
    if (!d) return std::nullopt;
    return FormatInstruction(out, *d, c);
}

}  // namespace quorvel
