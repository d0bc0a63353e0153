// Instruction texts: the vertex, material and index lists.
#include <algorithm>

#include "listing/exact_reals.hpp"
#include "listing/format_parts.hpp"
#include "listing/format_support.hpp"
#include "model/dialect_limits.hpp"

namespace quorvel::listing_format {

bool VertexList(std::string& out, const DecodedInstruction& d) {
    bool exact = ListHeadReadsBack(d, kMaxVertexEntries);
    ListHead(out, d);
    for (std::int64_t e = 0; e < d.Int(0); ++e) {
        std::size_t at = d.Item(e);
        out += "     ";
        for (std::size_t k = 0; k < 8; ++k) exact &= AppendColumnReal(out, d.F32At(at + 4 * k), 12, k < 3 ? 4 : 6);
        NewLine(out);
    }
    ListEnd(out);
    return exact;
}

bool MaterialList(std::string& out, const DecodedInstruction& d) {
    bool exact = ListHeadReadsBack(d, kMaxMaterialEntries);
    ListHead(out, d);
    for (std::int64_t e = 0; e < d.Int(0); ++e) {
        std::size_t at = d.Item(e);
        for (std::size_t k = 0; k < 17; ++k) {
            if (k == 0 || k == 8) out += "     ";
            out += ' ';
            exact &= AppendReal(out, d.F32At(at + 4 * k), 8, 6);
            out += ' ';
            if (k == 7 || k == 16) NewLine(out);
        }
    }
    ListEnd(out);
    return exact;
}

namespace {

void IndexListHead(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Dec(out, d.Int(0));
    out += "      ;to index ";
    Dec(out, d.Int(0) + d.Int(1) - 1);
    NewLine(out);
}

// The assembler reads whole triangles or line segments of indices from 0
// to 65535, and writes the vertex count as the largest index + 1.
bool IndexListReadsBack(const DecodedInstruction& d, std::int64_t group, std::int64_t maxIndices) {
    std::int64_t m = d.Int(2);
    if (d.Int(0) < 0 || m % group != 0 || m > maxIndices) return false;
    std::int64_t largest = -1;
    for (std::int64_t j = 0; j < m; ++j) {
        std::int64_t v = d.I16At(d.Item(j));
        if (v < 0) return false;
        largest = std::max(largest, v);
    }
    return d.Int(1) == largest + 1;
}

}  // namespace

bool DrawTriList(std::string& out, const DecodedInstruction& d) {
    IndexListHead(out, d);
    std::int64_t m = d.Int(2);
    // A count that is not a multiple of 3 leaves its last indices on a short
    // line of their own rather than dropping them.
    for (std::int64_t k = 0; k < m; k += 3) {
        out += "     ";
        for (std::int64_t j = k; j < k + 3 && j < m; ++j) {
            out += ' ';
            Dec(out, d.I16At(d.Item(j)));
        }
        NewLine(out);
    }
    ListEnd(out);
    return IndexListReadsBack(d, 3, kMaxTriIndices);
}

bool DrawLineList(std::string& out, const DecodedInstruction& d) {
    IndexListHead(out, d);
    out += "     ";
    for (std::int64_t j = 0; j < d.Int(2); ++j) {
        out += ' ';
        Dec(out, d.I16At(d.Item(j)));
    }
    NewLine(out);
    ListEnd(out);
    return IndexListReadsBack(d, 2, kMaxLineIndices);
}

}  // namespace quorvel::listing_format
