// Instruction texts: Points, normals and polygons.
#include <string_view>

#include "listing/format_parts.hpp"
#include "listing/format_support.hpp"
#include "model/dialect_limits.hpp"

namespace quorvel::listing_format {

// False when the point numbers reach the dialect's limit.
bool Points(std::string& out, const DecodedInstruction& d, int values, std::string_view close, std::int64_t limit) {
    std::int64_t first = d.Int(0);
    std::int64_t n = d.Int(1);
    Prefix(out, d);
    Dec(out, first);
    out += "    ; ";
    Dec(out, n);
    out += " points";
    NewLine(out);
    for (std::int64_t i = 0; i < n; ++i) {
        std::size_t at = d.Item(i);
        for (int k = 0; k < values; ++k) {
            out += kTab;
            Dec(out, d.I16At(at + 2 * static_cast<std::size_t>(k)));
        }
        out += kTab;
        out += "; ";
        Dec(out, first + i);
        NewLine(out);
    }
    out += kTab;
    out += close;
    NewLine(out);
    return first + n <= limit;
}

namespace {

void NormalAndDistance(std::string& out, const DecodedInstruction& d) {
    Dec(out, d.Int(1));
    out += ' ';
    Dec(out, d.Int(2));
    out += ' ';
    Dec(out, d.Int(3));
    out += ' ';
    AppendFixed(out, static_cast<double>(d.Int(4)) / kUnit, 6);
    out += ' ';
}

void PointList(std::string& out, const DecodedInstruction& d, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        Dec(out, d.U16At(d.Item(k)));
        out += k + 1 < n ? " " : " )";
    }
    NewLine(out);
}

}  // namespace

// False when a point number is beyond the dialect's range or there are
// more vertices than a polygon statement takes.
bool Poly(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    std::int64_t n = d.Int(0);
    if (n >= 3) {
        Prefix(out, d);
        NormalAndDistance(out, d);
        PointList(out, d, n);
        bool exact = n <= kMaxPolygonVertices;
        for (std::int64_t k = 0; k < n && exact; ++k) exact = d.U16At(d.Item(k)) <= 32767;
        return exact;
    }
    out += ";Invalid xxPoly( ) command with less than 3 vertices";
    NewLine(out);
    // A multi-resolution listing leaves the polygon out (and says so); the
    // standard one keeps it as words, so that the code assembles back
    // unchanged.
    if (c.MultiRes()) {
        if (c.inexact) c.inexact->Add(d.offset, std::string(d.info->name) + "( ) with less than 3 vertices left out");
        return true;
    }
    out += "     Dwx( ";
    for (std::size_t at = 0; at < d.info->baseLength; at += 2) {
        Hex16(out, d.U16At(at));
        out += ' ';
    }
    for (std::int64_t k = 0; k < n; ++k) {
        Hex16(out, d.U16At(d.Item(k)));
        out += ' ';
    }
    out += ')';
    NewLine(out);
    return true;
}

namespace {

void SixValues(std::string& out, const DecodedInstruction& d) {
    for (int k = 1; k <= 6; ++k) {
        Dec(out, d.Int(k));
        if (k == 3) out += "  ";
        else if (k < 6) out += ' ';
    }
}

}  // namespace

void VecPoly(std::string& out, const DecodedInstruction& d) {
    std::int64_t n = d.Int(0);
    if (n == 0) {
        // The point line needs at least one number.
        out += ";Invalid VecPoly( ) command without vertices";
        NewLine(out);
        WriteRawWords(out, d.bytes);
        return;
    }
    Prefix(out, d);
    SixValues(out, d);
    out += "  ";
    NewLine(out);
    PointList(out, d, n);
}

// False when there are more vertices than the statement takes.
bool TexPoly(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    std::int64_t n = d.Int(0);
    if (n < 3) {
        // Kept as words in every listing so that the code assembles back
        // unchanged.
        out += ";Invalid xxTexPoly( ) command with less than 3 vertices";
        NewLine(out);
        WriteRawWords(out, d.bytes);
        return true;
    }
    Prefix(out, d);
    NormalAndDistance(out, d);
    NewLine(out);
    for (std::int64_t k = 0; k < n; ++k) {
        std::size_t at = d.Item(k);
        out += "   ";
        Dec(out, d.I16At(at));
        out += ' ';
        Dec(out, d.I16At(at + 2));
        out += ' ';
        Dec(out, d.I16At(at + 4));
        if (k + 1 < n) {
            if (c.verticesOnePerLine) NewLine(out);
        }
    }
    End(out);
    return n <= kMaxPolygonVertices;
}

void TexVecPoly(std::string& out, const DecodedInstruction& d) {
    std::int64_t n = d.Int(0);
    Prefix(out, d);
    SixValues(out, d);
    NewLine(out);
    out += "           ";
    for (std::int64_t k = 0; k < n; ++k) {
        std::size_t at = d.Item(k);
        for (std::size_t v = 0; v < 3; ++v) {
            out += ' ';
            Dec(out, d.I16At(at + 2 * v));
        }
    }
    End(out);
}

}  // namespace quorvel::listing_format
