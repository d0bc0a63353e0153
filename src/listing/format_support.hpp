// What every instruction formatter shares: the small field writers, the
// label forms and the raw-word fallbacks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_format.hpp"
#include "listing/data_tables.hpp"
#include "listing/exact_reals.hpp"
#include "listing/format_parts.hpp"
#include "listing/instruction_decode.hpp"
#include "listing/listing_context.hpp"
#include "model/instruction_set.hpp"

namespace quorvel::listing_format {

constexpr double kUnit = 32767.0;
constexpr char kTab = '\t';

inline void Prefix(std::string& out, const DecodedInstruction& d) { out += KeywordText(d.code); }
inline void Dec(std::string& out, std::int64_t v) { AppendDecimal(out, v); }
inline void Hex(std::string& out, std::int64_t v, int digits) { AppendHexUpper(out, static_cast<std::uint32_t>(v), digits); }
// A 16-bit field as its bit pattern in 4 digits.
inline void Hex16(std::string& out, std::int64_t v) { AppendHexUpper(out, static_cast<std::uint16_t>(v), 4); }

// "%W.Nf"
inline void FixedW(std::string& out, double v, int width, int decimals) {
    std::size_t from = out.size();
    AppendFixed(out, v, decimals);
    PadLeft(out, from, width);
}
inline void Deg(std::string& out, std::int64_t angle) { AppendDegrees(out, angle); }
// The target of the first field: its label, or, when the listing places no
// label there (the scan records none) or places it where the reference does
// not reach it (another part of a multi-resolution listing), the
// displacement itself as ":[n]", which every label field reads.
inline void TargetLabel(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    if (c.NamesLabel(d.Target(0))) {
        AppendLabelDigits(out, d.Target(0), c);
        return;
    }
    if (!out.empty() && out.back() == 'L') out.pop_back();
    out += '[';
    Dec(out, d.Int(0));
    out += ']';
}
inline void End(std::string& out) {
    out += " )";
    NewLine(out);
}

// sci(): a blank or "-", one digit, 14 decimals, "E", a sign and four
// exponent digits, 23 characters in all.
inline void Sci(std::string& out, double v) {
    std::string s;
    AppendScientific(s, v, 15);
    auto e = s.find('E');
    if (e == std::string::npos) {  // not finite
        std::size_t from = out.size();
        out += s;
        PadLeft(out, from, 23);
        return;
    }
    if (s[0] != '-') out += ' ';
    out.append(s, 0, e + 2);
    std::size_t digits = s.size() - (e + 2);
    for (std::size_t k = digits; k < 4; ++k) out += '0';
    out.append(s, e + 2, std::string::npos);
}

inline bool IsPrintable(std::uint8_t ch) { return ch >= 0x20 && ch != '"'; }

// An instruction the dialect cannot reproduce from its text, kept as words.
inline void WriteRaw(std::string& out, const DecodedInstruction& d, std::string_view why) {
    out += ";**** ";
    out += d.info->name;
    out += "( ) ";
    out += why;
    out += " - written as raw data ****";
    NewLine(out);
    WriteRawWords(out, d.bytes);
}

// Characters a name can hold in the source and be read back as written.
inline bool IsSourceNameChar(std::uint8_t ch) { return IsPrintable(ch) && ch != ';' && ch != '@' && ch != '%' && ch != ' '; }

// An instruction whose text would not give its bytes back: the text the
// listing would show, as comment lines, then the instruction as raw words.
inline void WriteRawAfterText(std::string& out, std::size_t textStart, const DecodedInstruction& d) {
    CommentOutFrom(out, textStart);
    WriteRawWords(out, d.bytes);
}

// A 32-bit first field: "[1]" or "[-1]" (the word next to it, never a
// label), otherwise the target's label. True for the bracket form.
inline bool AdjacentOrLabel(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    std::int64_t disp = d.Int(0);
    if (disp == 1 || disp == -1) {
        out += '[';
        Dec(out, disp);
        out += ']';
        return true;
    }
    out += 'L';
    TargetLabel(out, d, c);
    return false;
}

inline void Label32(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    // Jump32, VarBase, Call32, VarBaseOverride.
    Prefix(out, d);
    AdjacentOrLabel(out, d, c);
    out += " )";
    NewLine(out);
}

// SetScaleX and RefPoint name their target only when it is a walked
// instruction inside the block.
inline void LocalTarget(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    std::int64_t target = d.Target(0);
    if (target > c.bglOffset && c.walked && c.walked->Contains(target)) {
        out += 'L';
        TargetLabel(out, d, c);
    } else {
        out += '[';
        Dec(out, d.Int(0));
        out += ']';
    }
}

// The head and end lines of the FS2000 lists and the texture list.
inline void ListHead(std::string& out, const DecodedInstruction& d) {
    Prefix(out, d);
    Dec(out, d.Int(1));
    out += "        ;";
    Dec(out, d.Int(0));
    out += " entries";
    NewLine(out);
}

inline void ListEnd(std::string& out) {
    out += "    )";
    NewLine(out);
}

// The value before the entries is read as 0 or more, and a list needs at
// least one entry.
inline bool ListHeadReadsBack(const DecodedInstruction& d, std::int64_t maxEntries) { return d.Int(1) >= 0 && d.Int(0) >= 1 && d.Int(0) <= maxEntries; }

}  // namespace quorvel::listing_format
