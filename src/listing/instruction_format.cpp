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

// The text of an instruction; false when the text would not give the
// instruction's bytes back.
bool FormatText(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    switch (d.code) {
        // No operands.
        case 0x02: case 0x05: case 0x08: case 0x22: case 0x38: case 0x76: case 0x7D: case 0xAE: case 0xBD:
            Prefix(out, d);
            NewLine(out);
            break;
        case 0x0F: case 0x10: case 0x1E: case 0x81: case 0x93: case 0xAC:
            Prefix(out, d);
            Dec(out, d.Int(0));
            End(out);
            break;
        case 0x8E:
            Prefix(out, d);
            Dec(out, d.Int(0));
            End(out);
            out += "; ***Any calls immediately following this line are to Landing Light Routines.";
            NewLine(out);
            break;
        case 0x8F:
            Prefix(out, d);
            Dec(out, d.Int(0));
            out += d.Int(0) != 0 ? " )    ;*** Set Transparent mode ***" : " )     ;*** Clear Transparent mode ***";
            NewLine(out);
            return d.Int(1) == 0;  // the second word is not shown
        case 0x40: case 0x65: case 0x66:
            Prefix(out, d);
            out += "0x";
            Hex(out, d.Int(0), 2);
            End(out);
            break;
        case 0x14: case 0x50: case 0x51: case 0x52:
            Prefix(out, d);
            out += "0x";
            Hex(out, d.Int(0), 2);
            out += " 0x";
            Hex(out, d.Int(1), 2);
            End(out);
            return d.code != 0x50;  // the keyword of 0x50 is that of 0x14
        case 0x2D: case 0x2E:
            Prefix(out, d);
            out += ' ';
            Hex(out, d.Int(1), 2);
            out += ' ';
            Dec(out, d.Int(0));
            out += ' ';
            Dec(out, d.Int(2));
            out += ' ';
            Dec(out, d.Int(3));
            End(out);
            break;
        case 0x30: {
            // A percentage: two decimals when they give the value back (two
            // neighbouring values can share them), otherwise four.
            Prefix(out, d);
            out += ' ';
            std::size_t from = out.size();
            double percent = static_cast<double>(d.Int(0)) * 100.0 / kUnit;
            AppendFixed(out, percent, 2);
            auto back = BrightnessFromPercent(ParsedReal(std::string_view(out).substr(from)));
            if (!back || static_cast<std::uint16_t>(*back) != static_cast<std::uint16_t>(d.Int(0))) {
                out.resize(from);
                AppendFixed(out, percent, 4);
            }
            End(out);
            break;
        }
        case 0x37: case 0x68:
            Prefix(out, d);
            for (int k = 0; k < 3; ++k) {
                out += ' ';
                Dec(out, d.Int(k));
            }
            End(out);
            break;
        case 0x26: case 0x7E:
            Prefix(out, d);
            out += " 0x";
            Hex(out, d.Int(0), 4);
            out += ' ';
            Dec(out, d.Int(1));
            End(out);
            break;
        case 0x4D: case 0x4E:
            Prefix(out, d);
            out += " 0x";
            Hex(out, d.Int(0), 4);
            out += "  0x";
            Hex(out, d.Int(1), 4);
            out += "  )";
            NewLine(out);
            break;
        case 0x63:
            Prefix(out, d);
            Dec(out, d.Int(0));
            for (int k = 1; k <= 4; ++k) {
                out += k == 1 ? "  0x" : "   0x";
                Hex(out, d.Int(k), 8);
            }
            End(out);
            break;
        case 0xB8:
            Prefix(out, d);
            Dec(out, d.Int(0));
            out += ' ';
            Dec(out, d.Int(1));
            End(out);
            break;
        case 0xBC:
            Prefix(out, d);
            Hex(out, d.Int(0), 4);
            End(out);
            break;

        // Flow and calls.
        case 0x0D: case 0x23:
            Prefix(out, d);
            TargetLabel(out, d, c);
            End(out);
            break;
        case 0x33:
            Prefix(out, d);
            TargetLabel(out, d, c);
            for (int k = 1; k <= 3; ++k) {
                out += ' ';
                Deg(out, d.Int(k));
            }
            End(out);
            break;
        case 0x3B: case 0x41:
            Prefix(out, d);
            TargetLabel(out, d, c);
            out += "  0x";
            Hex(out, d.Int(1), 3);
            End(out);
            break;
        case 0x4A:
            Prefix(out, d);
            TargetLabel(out, d, c);
            out += ' ';
            Hex(out, d.Int(1), 2);
            for (int k = 2; k <= 4; ++k) {
                out += ' ';
                Dec(out, d.Int(k));
            }
            End(out);
            break;
        case 0x5F:
            Prefix(out, d);
            TargetLabel(out, d, c);
            out += ' ';
            Dec(out, d.Int(1));
            out += ' ';
            Dec(out, d.Int(2));
            End(out);
            break;
        case 0x96:
            Prefix(out, d);
            out += 'L';
            TargetLabel(out, d, c);
            out += " 0x";
            Hex(out, d.Int(1), 4);
            End(out);
            break;
        case 0x88: case 0x89: case 0x8A: Label32(out, d, c); break;
        case 0x9F:
            if (d.Int(0) == 0) {
                out += ";   VarBaseOverride( [0] )";
                NewLine(out);
                out += "    dwx( 009F 0000 0000 )";
                NewLine(out);
            } else {
                Label32(out, d, c);
            }
            break;
        case 0x46: TransformCall(out, d, c); break;
        case 0x25: VectorJump(out, d, c); break;
        case 0x9E: Interpolate(out, d, c); break;
        case 0xAD: return Animate(out, d, c);
        case 0x34:
            Prefix(out, d);
            LocalTarget(out, d, c);
            for (int k = 1; k <= 3; ++k) {
                out += ' ';
                Dec(out, d.Int(k));
            }
            End(out);
            break;
        case 0x3A:
            Prefix(out, d);
            LocalTarget(out, d, c);
            out += "  0x";
            Hex(out, d.Int(4), 3);
            out += "  v1= ";
            Dec(out, d.Int(1));
            out += "  v2= ";
            Dec(out, d.Int(2));
            End(out);
            return d.Int(3) == 0;  // the word at +8 is not shown

        // Conditions.
        case 0x24: IfVarRange(out, d, c); break;
        case 0xB3: return IfInF(out, d, c);
        case 0x39:
            Prefix(out, d);
            TargetLabel(out, d, c);
            out += "  0x";
            Hex(out, d.Int(1), 2);
            out += "  0x";
            Hex(out, d.Int(2), 4);
            End(out);
            AppendMaskVariableComment(out, static_cast<std::uint16_t>(d.Int(1)));
            NewLine(out);
            break;

        // Points and polygons.
        case 0x1A: return Points(out, d, 3, " )", kPointsNumberLimit);
        case 0x29: return Points(out, d, 6, ")", kVecPointsNumberLimit);
        case 0x3E: case 0x2A: return Poly(out, d, c);
        case 0x1D: VecPoly(out, d); break;
        case 0x20: case 0x7A: return TexPoly(out, d, c);
        case 0x60: TexVecPoly(out, d); break;

        // Textures, lights, transformations, lists.
        case 0x18: return Bitmap(out, d);
        case 0x43: return LoadBitMap(out, d);
        case 0xB2: return Light(out, d);
        case 0xAF: return TransformMat(out, d, c);
        case 0xB0: return WriteCrashOctTree(out, d, c);
        case 0xB5: return VertexList(out, d);
        case 0xB6: return MaterialList(out, d);
        case 0xB7: return TextureList(out, d);
        case 0xB9: return DrawTriList(out, d);
        case 0xBA: return DrawLineList(out, d);

        default: WriteRaw(out, d, "without a text form"); break;
    }
    return true;
}

}  // namespace

std::int64_t FormatInstruction(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    const std::int64_t next = d.offset + d.length;
    if (!d.fieldsComplete) {
        WriteRaw(out, d, "with a bad length");
        return next;
    }
    const std::size_t start = out.size();
    if (!FormatText(out, d, c)) WriteRawAfterText(out, start, d);
    return next;
}

std::optional<std::int64_t> FormatInstructionAt(std::string& out, Bytes file, std::int64_t offset,
                                                const ListingContext& c) {
    auto d = DecodeInstruction(file, offset);
    if (!d) return std::nullopt;
    return FormatInstruction(out, *d, c);
}

}  // namespace quorvel
