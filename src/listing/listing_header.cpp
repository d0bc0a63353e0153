/*
 * Writes the fixed text around the listing code: a header block of comment lines and assembler Set
 * lines chosen from the session and the request, optional texture lists, a structure table of part
 * extents, and a command usage table. Names taken from the model pass through CommentText, so a
 * control character cannot end a comment line early.
 */
#include "listing/listing_header.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/text_format.hpp"
#include "listing/listing_context.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

void Line(std::string& out, std::string_view text) {
    out += text;
    NewLine(out);
}

std::string_view FsVersion(MdlFormat f) {
    switch (f) {
        case 1: return "Set( FSVERS 600 )";
        case 8: return "Set( FSVERS 650 )";
        case 10: return "Set( FSVERS 732 )";
        case 11: return "Set( FSVERS 800 )";
        case 0: return {};
        // Unlisted formats up to 11 get the 700 line, while higher formats get no version line, as
        // does 0.
        default: return f <= 11 ? "Set( FSVERS 700 )" : std::string_view{};
    }
}

void SetLine(std::string& out, std::string_view name, std::int64_t value) {
    out += "Set( ";
    out += name;
    out += ' ';
    AppendDecimal(out, value);
    out += " )";
    NewLine(out);
}

// Text inside a comment line: a control character would end the line early.
void CommentText(std::string& out, std::string_view text) {
    for (char ch : text) out += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
}

void TextureList(std::string& out, const std::vector<std::string>& list, std::string_view heading) {
    // Entry 0 is never written; the heading argument stands in its place.
    if (list.size() < 3) return;  // the heading and at least two names
    Line(out, heading);
    for (std::size_t k = 1; k < list.size(); ++k) {
        out += ";    ";
        CommentText(out, list[k]);
        NewLine(out);
    }
    Line(out, ";");
}

void Distance(std::string& out, std::int32_t units, double divisor, int decimals, int width) {
    std::size_t from = out.size();
    // units becomes a double before dividing. For example, 1234 units at 100 per metre with 3
    // decimals gives 12.340, padded left to the width.
    AppendFixed(out, units / divisor, decimals);
    PadLeft(out, from, width);
}

void StructureTable(std::string& out, const ModelSession& s, const ListingRequest& r) {
    std::int64_t count = static_cast<std::int64_t>(s.parts.size());
    // An empty part list is taken to mean the analysis was disabled, so that note replaces the
    // table.
    if (count == 0) {
        NewLine(out);
        Line(out, "; Longitudinal dimension exceeds 32767 drawing units, so parts analysis is disabled");
        NewLine(out);
        return;
    }
    bool metres = r.units == LengthUnits::Metres;
    double divisor = metres ? static_cast<double>(s.scaleUnitsPerMetre) : static_cast<double>(s.scaleUnitsPerFoot);
    int decimals = metres ? 3 : 2;
    out += ";   Comprises ";
    AppendDecimal(out, count);
    Line(out, " Individual Structures as follows:");
    // The negated test also catches NaN, since NaN > 0 is false.
    if (!(divisor > 0) || !std::isfinite(divisor)) {
        // A scale word that gives no units per metre cannot be converted;
        // the distances stay in drawing units.
        divisor = 1;
        decimals = 0;
        Line(out, ";   All dimensions in drawing units");
    } else {
        Line(out, metres ? ";   All dimensions in Metres" : ";   All dimensions in Feet");
    }
    Line(out, ";   Start    Points    Fore     Aft    Bottom     Top     Port     Stbd");
    for (std::int64_t k = 0; k < count; ++k) {
        const PartRecord& p = s.parts[static_cast<std::size_t>(k)];
        out += ";  :L";
        AppendHexUpper(out, static_cast<std::uint32_t>(p.offset), 6);
        out += ' ';
        std::size_t from = out.size();
        AppendDecimal(out, p.pointCount);
        // Point counts are right-aligned in five columns, and the fore column is one wider than
        // the columns after it.
        PadLeft(out, from, 5);
        Distance(out, p.fore, divisor, decimals, 10);
        Distance(out, p.aft, divisor, decimals, 9);
        Distance(out, p.bottom, divisor, decimals, 9);
        Distance(out, p.top, divisor, decimals, 9);
        Distance(out, p.port, divisor, decimals, 9);
        Distance(out, p.starboard, divisor, decimals, 9);
        NewLine(out);
    }
    Line(out, KeywordText(200));
}

}  // namespace

int BufferSizeFor(std::int32_t L) {
    // The ranges are inclusive and adjacent, so zero, negative lengths and lengths of a million or
    // more all get 1500.
    if (L >= 1 && L <= 250000) return 256;
    if (L >= 250001 && L <= 500000) return 512;
    if (L >= 500001 && L <= 750000) return 768;
    if (L >= 750001 && L <= 999999) return 1000;
    return 1500;
}

void WriteFileHeaderBlock(std::string& out, const ModelSession& s, const ListingRequest& r) {
    const std::string_view sep = KeywordText(200);
    Line(out, sep);
    out += ";  File: ";
    CommentText(out, r.sourceName);
    Line(out, r.mode == ListingMode::MultiResMaster ? ".SCZ  ****  Multi-Resolution .mdl Master File **** "
                                                    : ".SCX  ****  Disassembled Graphic Drawing code **** ");
    out += ";  Taken from Aircraft Model File ";
    CommentText(out, s.modelName);
    Line(out, ".mdl");
    Line(out, sep);
    if (auto v = FsVersion(s.mdlFormat); !v.empty()) Line(out, v);
    Line(out, "Set( RAW 1 )");
    SetLine(out, "BUF", BufferSizeFor(s.bglLength));
    Line(out, s.mdlFormat == 10 || s.mdlFormat == 11 ? "Set( LINBUF 1000 )" : "Set( LINBUF 256 )");
    // MAXPTLST is written only when a part has more than 1000 points.
    if (s.maxPartPoints > 1000) SetLine(out, "MAXPTLST", s.maxPartPoints);
    if (r.labelCount > 1450) {
        // The label figure gets ten percent headroom, and patches get half as much again. For
        // example, 2000 labels gives LABELS 2200 and PATCHES 3300.
        std::int64_t a = static_cast<std::int64_t>(r.labelCount) + r.labelCount / 10;
        SetLine(out, "LABELS", a);
        SetLine(out, "PATCHES", a + a / 2);
    }
    NewLine(out);
    Line(out, "Area( R )");
    NewLine(out);
    Line(out, sep);
    TextureList(out, s.standardTextures, "; Uses the following .r8/?af Texture files:");
    TextureList(out, s.bitmapTextures, "; Uses the following bitmap (.bmp) Texture files:");
    Line(out, sep);
    StructureTable(out, s, r);
}

void WriteUsageTable(std::string& out, const ModelSession& s) {
    Line(out, KeywordText(200));
    Line(out, ";Command Usage Table");
    for (int code = 0; code < 256; ++code) {
        // Only codes with a positive count appear, in ascending code order.
        if (s.opcodeCounts[code] <= 0) continue;
        out += ';';
        AppendHexUpper(out, static_cast<std::uint32_t>(code), 2);
        out += "  ";
        out += KeywordText(code);
        out += " . . . . . ";
        AppendDecimal(out, s.opcodeCounts[code]);
        NewLine(out);
    }
}

}  // namespace quorvel
