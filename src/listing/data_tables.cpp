/*
 * Writes the data parts of a code block as assembler data statements. WriteDataTable checks that a
 * table's fixed header and then its counted rows lie inside the file before any text is written,
 * then hands the bytes to a writer for that kind. Each writer reads fields at fixed byte offsets
 * with the Peek helpers and returns the offset after what it consumed. When a table holds a real
 * whose text would not read back to the same bits, its text is turned into comment lines and the
 * bytes are written again as raw words, so assembling reproduces them.
 */
#include "listing/data_tables.hpp"

#include "common/text_format.hpp"
#include "listing/exact_reals.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

// At does no bounds check of its own, so every span the writers read is first passed through this.
bool Fits(Bytes file, std::int64_t offset, std::int64_t length) { return HasBytes(file, offset, length); }

const std::uint8_t* At(Bytes file, std::int64_t offset) { return file.data() + offset; }

// "%4.2f", or more digits when those do not give the key back. False when
// the key is not finite.
bool AppendKey(std::string& out, float v) { return AppendReal(out, v, 4, 2); }

// "%1.8e  ", or nine digits when eight do not give the value back.
bool AppendScientificPair(std::string& out, float v) {
    // The two blanks are appended even when the value is not finite, so a row keeps its layout
    // whichever text was written.
    bool finite = AppendScientificReal(out, v, 8);
    out += "  ";
    return finite;
}

// The count appears twice: as four hex digits the assembler reads, and in decimal after the ';' as
// a comment. For example, 10 rows give "    Dwx( 0x000A )  ;10 rows".
void AppendRowCount(std::string& out, std::uint16_t n) {
    out += "    Dwx( 0x";
    AppendHexUpper(out, n, 4);
    out += " )  ;";
    AppendDecimal(out, n);
    out += " rows";
    NewLine(out);
}

// Header layout read here: the first word is always written as the literal 0, five signed words
// sit at bytes 2 to 11, the row count at byte 12, and rows of two signed words from byte 14, so
// row 2 starts at byte 22. The caller has already checked that all n rows fit.
std::int64_t WriteInterpolation(std::string& out, const std::uint8_t* p, std::int64_t offset) {
    std::uint16_t n = PeekU16(p + 12);
    out += "; Interpolate Data Table";
    NewLine(out);
    out += "    Dwd( 0 ";
    for (int k = 0; k < 5; ++k) {
        AppendDecimal(out, PeekI16(p + 2 + 2 * k));
        out += ' ';
    }
    out += ')';
    NewLine(out);
    AppendRowCount(out, n);
    for (std::uint32_t row = 0; row < n; ++row) {
        const std::uint8_t* r = p + 14 + 4 * row;
        out += "    Dwd( ";
        AppendDecimal(out, PeekI16(r));
        out += ' ';
        AppendDecimal(out, PeekI16(r + 2));
        out += " )";
        NewLine(out);
    }
    return offset + DataTableRowsLength(DataTableKind::Interpolation, n);
}

// Translation (values = 3) or rotation (values = 4) table, header and rows.
// False when a real has no text that reads back (not finite).
bool WriteAnimateTable(std::string& out, const std::uint8_t* p, std::uint16_t firstWord, int values) {
    // exact only accumulates: every field is still written after one fails, and the caller decides
    // afterwards whether to keep this text.
    bool exact = true;
    // Layout: a key real at byte 2, a 4 by 4 block of reals at bytes 6 to 69, the row count at
    // byte 70 and rows from byte 72.
    std::uint16_t n = PeekU16(p + 70);
    out += firstWord == op::TranslationTable ? "; Animate Translation Data Table" : "; Animate Rotation Data Table";
    NewLine(out);
    out += "    Dwd( ";
    AppendDecimal(out, firstWord);
    out += " )";
    NewLine(out);
    out += "    Dr4( ";
    exact &= AppendKey(out, PeekF32(p + 2));
    out += " )";
    NewLine(out);
    for (int row = 0; row < 4; ++row) {
        out += "    Dr4( ";
        for (int k = 0; k < 4; ++k) exact &= AppendScientificPair(out, PeekF32(p + 6 + 16 * row + 4 * k));
        out += ')';
        NewLine(out);
    }
    AppendRowCount(out, n);
    // A row is a key plus `values` reals, 4 bytes each: 16 bytes for translation and 20 for
    // rotation. So rotation row 3 starts at byte 72 + 60 = 132.
    std::size_t rowSize = static_cast<std::size_t>(values + 1) * 4;
    for (std::uint32_t row = 0; row < n; ++row) {
        const std::uint8_t* r = p + 72 + rowSize * row;
        out += "    Dr4( ";
        exact &= AppendKey(out, PeekF32(r));
        out += ' ';
        for (int k = 1; k <= values; ++k) exact &= AppendScientificPair(out, PeekF32(r + 4 * k));
        out += ')';
        NewLine(out);
    }
    return exact;
}

}  // namespace

// Rebuilds the tail line by line. A tail without a final line break still gets one, and an empty
// tail leaves out unchanged.
void CommentOutFrom(std::string& out, std::size_t from) {
    std::string text = out.substr(from);
    out.resize(from);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(kNewLine, at);
        if (end == std::string::npos) end = text.size();
        out += ';';
        out.append(text, at, end - at);
        NewLine(out);
        at = end + kNewLine.size();
    }
}

void WriteRawWords(std::string& out, Bytes bytes) {
    // An odd last byte is not part of any word. For example, 35 bytes give a line of 16 words, a
    // line of 1 word and a Dbd line for byte 34. Empty bytes write nothing.
    std::size_t words = bytes.size() / 2;
    for (std::size_t w = 0; w < words; w += 16) {
        out += "    dwx(";
        for (std::size_t k = w; k < words && k < w + 16; ++k) {
            out += ' ';
            AppendHexUpper(out, PeekU16(bytes.data() + 2 * k), 4);
        }
        out += " )";
        NewLine(out);
    }
    if (bytes.size() % 2) {
        out += "    Dbd( ";
        AppendDecimal(out, bytes.back());
        out += " )";
        NewLine(out);
    }
}

std::optional<std::int64_t> WriteDataTable(std::string& out, Bytes file, std::uint16_t firstWord, std::int64_t offset,
                                           std::int64_t jumpTarget) {
    if (firstWord == op::InterpolationTable) {
        const auto kind = DataTableKind::Interpolation;
        // The fixed header must fit before its count word is read, and the whole table after that.
        if (!Fits(file, offset, DataTableRowsLength(kind, 0))) return std::nullopt;
        std::uint16_t n = PeekU16(At(file, offset) + 12);
        if (!Fits(file, offset, DataTableRowsLength(kind, n))) return std::nullopt;
        return WriteInterpolation(out, At(file, offset), offset);
    }
    const auto kind = firstWord == op::TranslationTable ? DataTableKind::Translation : DataTableKind::Rotation;
    int values = firstWord == op::TranslationTable ? 3 : 4;
    if (!Fits(file, offset, DataTableRowsLength(kind, 0))) return std::nullopt;
    std::uint16_t n = PeekU16(At(file, offset) + 70);
    std::int64_t length = DataTableRowsLength(kind, n);
    if (!Fits(file, offset, length)) return std::nullopt;
    std::int64_t next = offset + length;
    // A translation table with one row ends at the Jump's target. Bytes
    // between its row and that target are kept as raw words; a target
    // inside the table cannot be honoured without listing bytes twice, so
    // the table then ends after its row.
    std::int64_t rest = 0;
    // The extra span is checked before any text is written, so a failure here still leaves out
    // untouched.
    if (firstWord == op::TranslationTable && n == 1 && jumpTarget > next) {
        rest = jumpTarget - next;
        if (!Fits(file, next, rest)) return std::nullopt;
    }
    // A table holding a real that no text gives back (not-a-number, an
    // infinity) is shown as comment lines and kept as raw words.
    const std::size_t textStart = out.size();
    // On failure the text is already in out. It stays as comments, and the raw words written after
    // it are what the assembler reproduces.
    if (!WriteAnimateTable(out, At(file, offset), firstWord, values)) {
        CommentOutFrom(out, textStart);
        WriteRawWords(out, file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
    }
    if (rest > 0) {
        WriteRawWords(out, file.subspan(static_cast<std::size_t>(next), static_cast<std::size_t>(rest)));
        next += rest;
    }
    return next;
}

std::optional<std::int64_t> WriteLayout8Block(std::string& out, Bytes file, std::int64_t offset, std::int64_t end) {
    // end must lie past offset, so an empty or reversed block is refused.
    if (end <= offset || !Fits(file, offset, end - offset)) return std::nullopt;
    out += ";*****  Data Table ";
    AppendDecimal(out, end - offset);
    out += " bytes";
    NewLine(out);
    // The first word is written as the literal 02 rather than read from the file; the words from
    // offset + 2 follow on the same line.
    out += "    Dwx( 02 ";
    std::int64_t at = offset + 2;
    for (; at + 2 <= end; at += 2) {
        AppendHexUpper(out, PeekU16(At(file, at)), 4);
        out += ' ';
    }
    out += ')';
    NewLine(out);
    // An odd byte before end goes on its own Dbd line. For example, offset 100 and end 107 write
    // the words at 102 and 104, then byte 106 alone.
    if (at < end) WriteRawWords(out, file.subspan(static_cast<std::size_t>(at), 1));
    return end;
}

std::optional<std::int64_t> WriteLayout11Interpolate(std::string& out, Bytes file, std::int64_t offset) {
    // The table has a fixed length, so one check covers every read: the literal first word 2, then
    // four signed words at bytes 2 to 9.
    if (!Fits(file, offset, kLayout11InterpolateLength)) return std::nullopt;
    const std::uint8_t* p = At(file, offset);
    out += ";   Interpolate data table";
    NewLine(out);
    out += "    Dwd( 2";
    for (int k = 0; k < 4; ++k) {
        out += ' ';
        AppendDecimal(out, PeekI16(p + 2 + 2 * k));
    }
    out += " )";
    NewLine(out);
    return offset + kLayout11InterpolateLength;
}

std::optional<std::int64_t> WriteInvalidDataTable(std::string& out, Bytes file, std::int64_t offset,
                                                  std::int64_t jumpTarget) {
    // Unlike WriteRawWords, all words go on one line however many there are. The region ends
    // exactly at the Jump's target, which becomes the next offset.
    if (jumpTarget <= offset || !Fits(file, offset, jumpTarget - offset)) return std::nullopt;
    out += ";****  Invalid Data  table  ****";
    NewLine(out);
    out += "    dwx(";
    std::int64_t at = offset;
    for (; at + 2 <= jumpTarget; at += 2) {
        out += ' ';
        AppendHexUpper(out, PeekU16(At(file, at)), 4);
    }
    out += " )";
    NewLine(out);
    if (at < jumpTarget) WriteRawWords(out, file.subspan(static_cast<std::size_t>(at), 1));
    return jumpTarget;
}

void WriteZeroInterpolate(std::string& out, const DecodedInstruction& d) {
    out += ";   Interpolate( :[0] ....... ) instruction";
    NewLine(out);
    out += "    Dwx( 9E 00 00 ";
    // The seven words at byte offsets 6 to 18 follow the literal prefix, each padded on the left
    // to two characters.
    for (std::size_t at = 6; at < 20; at += 2) {
        std::size_t from = out.size();
        AppendHexUpper(out, d.U16At(at));
        PadLeft(out, from, 2);
        out += ' ';
    }
    out += " )";
    NewLine(out);
}

bool WriteCrashOctTree(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    const std::int64_t length = d.length;
    // The node count is read only when the instruction is long enough to hold its word at byte 6;
    // a shorter one counts as 0 nodes.
    const std::int64_t nodes = d.length >= 8 ? d.U16At(6) : 0;
    const std::int64_t head = d.info->baseLength, nodeSize = d.info->itemSize;
    // The length must be even and exactly head + itemSize × nodes. For example, with 3 nodes any
    // length other than head + 3 × itemSize falls back to raw words. Raw words reproduce the
    // bytes, so true is returned.
    if (length < head || length != head + nodeSize * nodes || length % 2) {
        out += ";    CrashOctTree( ) with a length that does not match its nodes";
        NewLine(out);
        WriteRawWords(out, d.bytes);
        return true;
    }
    bool exact = true;
    out += ";    CrashOctTree( :L";
    // The label named is the one at the byte right after this instruction.
    AppendLabelDigits(out, d.offset + length, c);
    out += ' ';
    AppendDecimal(out, d.I16At(4));
    NewLine(out);
    out += "    Dwd( 176 ";
    AppendDecimal(out, length);
    out += ' ';
    AppendDecimal(out, d.I16At(4));
    out += ' ';
    AppendDecimal(out, nodes);
    out += " )";
    NewLine(out);
    // Two groups of three reals at bytes 8 to 19 and 20 to 31, then eight signed words at bytes 32
    // to 47.
    for (std::size_t group = 0; group < 2; ++group) {
        out += "    Dr4(";
        for (std::size_t k = 0; k < 3; ++k) {
            out += ' ';
            exact &= AppendReal(out, d.F32At(8 + 12 * group + 4 * k), 12, 6);
        }
        out += " )";
        NewLine(out);
    }
    out += "    Dwd( ";
    for (std::size_t k = 0; k < 8; ++k) {
        AppendDecimal(out, d.I16At(32 + 2 * k));
        out += ' ';
    }
    out += " )";
    NewLine(out);
    out += ";    Nodes 0 to ";
    AppendDecimal(out, nodes - 1);
    out += "   Node data";
    NewLine(out);
    // Each node starts at head + itemSize × node; its first eight bytes are written as unsigned
    // decimals padded to three columns.
    for (std::int64_t node = 0; node < nodes; ++node) {
        out += "    Dbd( ";
        const std::uint8_t* p = d.bytes.data() + head + nodeSize * node;
        for (int k = 0; k < 8; ++k) {
            std::size_t from = out.size();
            AppendDecimal(out, p[k]);
            PadLeft(out, from, 3);
            out += ' ';
        }
        out += " )";
        NewLine(out);
    }
    return exact;
}

}  // namespace quorvel
