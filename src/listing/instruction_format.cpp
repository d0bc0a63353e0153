#include "listing/instruction_format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "common/text_format.hpp"
#include "listing/angles.hpp"
#include "listing/data_tables.hpp"
#include "listing/exact_reals.hpp"
#include "listing/variable_comments.hpp"
#include "model/instruction_set.hpp"
#include "model/dialect_limits.hpp"
#include "model/operand_forms.hpp"

namespace quorvel {

namespace {

constexpr double kUnit = 32767.0;
constexpr char kTab = '\t';

using D = DecodedInstruction;

void P(std::string& out, const D& d) { out += KeywordText(d.code); }
void Dec(std::string& out, std::int64_t v) { AppendDecimal(out, v); }
void Hex(std::string& out, std::int64_t v, int digits) { AppendHexUpper(out, static_cast<std::uint32_t>(v), digits); }
// A 16-bit field as its bit pattern in 4 digits.
void Hex16(std::string& out, std::int64_t v) { AppendHexUpper(out, static_cast<std::uint16_t>(v), 4); }

// "%W.Nf"
void FixedW(std::string& out, double v, int width, int decimals) {
    std::size_t from = out.size();
    AppendFixed(out, v, decimals);
    PadLeft(out, from, width);
}
void Deg(std::string& out, std::int64_t angle) { AppendDegrees(out, angle); }
// The target of the first field: its label, or, when the listing places no
// label there (the scan records none), the displacement itself as ":[n]",
// which every label field reads.
void T(std::string& out, const D& d, const ListingContext& c) {
    if (!c.targets || c.targets->IndexOf(d.Target(0)) != 0) {
        AppendLabelDigits(out, d.Target(0), c);
        return;
    }
    if (!out.empty() && out.back() == 'L') out.pop_back();
    out += '[';
    Dec(out, d.I(0));
    out += ']';
}
void End(std::string& out) {
    out += " )";
    NewLine(out);
}

// sci(): a blank or "-", one digit, 14 decimals, "E", a sign and four
// exponent digits, 23 characters in all.
void Sci(std::string& out, double v) {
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

bool IsPrintable(std::uint8_t ch) { return ch >= 0x20 && ch != '"'; }

// An instruction the dialect cannot reproduce from its text, kept as words.
void WriteRaw(std::string& out, const D& d, std::string_view why) {
    out += ";**** ";
    out += d.info->name;
    out += "( ) ";
    out += why;
    out += " - written as raw data ****";
    NewLine(out);
    WriteRawWords(out, d.bytes);
}

// Characters a name can hold in the source and be read back as written.
bool IsSourceNameChar(std::uint8_t ch) { return IsPrintable(ch) && ch != ';' && ch != '@' && ch != '%' && ch != ' '; }

// An instruction whose text would not give its bytes back: the text the
// listing would show, as comment lines, then the instruction as raw words.
void WriteRawAfterText(std::string& out, std::size_t textStart, const D& d) {
    CommentOutFrom(out, textStart);
    WriteRawWords(out, d.bytes);
}

void Label32(std::string& out, const D& d, const ListingContext& c) {
    // Jump32, VarBase, Call32, VarBaseOverride.
    std::int64_t disp = d.I(0);
    P(out, d);
    if (disp == 1 || disp == -1) {
        out += '[';
        Dec(out, disp);
        out += "] )";
    } else {
        out += 'L';
        T(out, d, c);
        out += " )";
    }
    NewLine(out);
}

// SetScaleX and RefPoint name their target only when it is a walked
// instruction inside the block.
void LocalTarget(std::string& out, const D& d, const ListingContext& c) {
    std::int64_t target = d.Target(0);
    if (target > c.bglOffset && c.walked && c.walked->Contains(target)) {
        out += 'L';
        T(out, d, c);
    } else {
        out += '[';
        Dec(out, d.I(0));
        out += ']';
    }
}

// False when the point numbers reach the dialect's limit.
bool Points(std::string& out, const D& d, std::size_t entrySize, int values, std::string_view close, std::int64_t limit) {
    std::int64_t first = d.I(0);
    std::int64_t n = d.I(1);
    P(out, d);
    Dec(out, first);
    out += "    ; ";
    Dec(out, n);
    out += " points";
    NewLine(out);
    for (std::int64_t i = 0; i < n; ++i) {
        std::size_t at = 6 + entrySize * static_cast<std::size_t>(i);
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

void NormalAndDistance(std::string& out, const D& d) {
    Dec(out, d.I(1));
    out += ' ';
    Dec(out, d.I(2));
    out += ' ';
    Dec(out, d.I(3));
    out += ' ';
    AppendFixed(out, static_cast<double>(d.I(4)) / kUnit, 6);
    out += ' ';
}

void PointList(std::string& out, const D& d, std::size_t at, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        Dec(out, d.U16At(at + 2 * static_cast<std::size_t>(k)));
        out += k + 1 < n ? " " : " )";
    }
    NewLine(out);
}

// False when a point number is beyond the dialect's range or there are
// more vertices than a polygon statement takes.
bool Poly(std::string& out, const D& d) {
    std::int64_t n = d.I(0);
    if (n >= 3) {
        P(out, d);
        NormalAndDistance(out, d);
        PointList(out, d, 14, n);
        bool exact = n <= kMaxPolygonVertices;
        for (std::int64_t k = 0; k < n && exact; ++k) exact = d.U16At(14 + 2 * static_cast<std::size_t>(k)) <= 32767;
        return exact;
    }
    // Kept as words in every listing: the code assembles back unchanged.
    out += ";Invalid xxPoly( ) command with less than 3 vertices";
    NewLine(out);
    out += "     Dwx( ";
    for (std::size_t at = 0; at < 14; at += 2) {
        Hex16(out, d.U16At(at));
        out += ' ';
    }
    for (std::int64_t k = 0; k < n; ++k) {
        Hex16(out, d.U16At(14 + 2 * static_cast<std::size_t>(k)));
        out += ' ';
    }
    out += ')';
    NewLine(out);
    return true;
}

void SixValues(std::string& out, const D& d) {
    for (int k = 1; k <= 6; ++k) {
        Dec(out, d.I(k));
        if (k == 3) out += "  ";
        else if (k < 6) out += ' ';
    }
}

void VecPoly(std::string& out, const D& d) {
    std::int64_t n = d.I(0);
    if (n == 0) {
        // The point line needs at least one number.
        out += ";Invalid VecPoly( ) command without vertices";
        NewLine(out);
        WriteRawWords(out, d.bytes);
        return;
    }
    P(out, d);
    SixValues(out, d);
    out += "  ";
    NewLine(out);
    PointList(out, d, 16, n);
}

// False when there are more vertices than the statement takes.
bool TexPoly(std::string& out, const D& d, const ListingContext& c) {
    std::int64_t n = d.I(0);
    if (n < 3) {
        // Kept as words in every listing so that the code assembles back
        // unchanged.
        out += ";Invalid xxTexPoly( ) command with less than 3 vertices";
        NewLine(out);
        WriteRawWords(out, d.bytes);
        return true;
    }
    P(out, d);
    NormalAndDistance(out, d);
    NewLine(out);
    for (std::int64_t k = 0; k < n; ++k) {
        std::size_t at = 14 + 6 * static_cast<std::size_t>(k);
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

void TexVecPoly(std::string& out, const D& d) {
    std::int64_t n = d.I(0);
    P(out, d);
    SixValues(out, d);
    NewLine(out);
    out += "           ";
    for (std::int64_t k = 0; k < n; ++k) {
        std::size_t at = 16 + 6 * static_cast<std::size_t>(k);
        for (std::size_t v = 0; v < 3; ++v) {
            out += ' ';
            Dec(out, d.I16At(at + 2 * v));
        }
    }
    End(out);
}

// The name of a Bitmap: 8 characters with blanks and zero bytes cut at both
// ends; the extension as stored.
std::string_view BitmapName(const D& d) {
    std::string_view s(reinterpret_cast<const char*>(d.bytes.data() + 10), 8);
    auto cut = [](char ch) { return ch == ' ' || ch == '\0'; };
    while (!s.empty() && cut(s.front())) s.remove_prefix(1);
    while (!s.empty() && cut(s.back())) s.remove_suffix(1);
    return s;
}

void BitmapText(std::string& out, const D& d, std::string_view name) {
    P(out, d);
    out += name;
    out.append(reinterpret_cast<const char*>(d.bytes.data() + 18), 4);
    for (int k = 0; k < 4; ++k) {
        out += ' ';
        Dec(out, d.I(k));
    }
    End(out);
}

bool IsUpperAscii(char ch) { return ch >= 'A' && ch <= 'Z'; }

// Whether the name fields hold what the assembler writes for the printed
// name: the name padded with blanks to 8, "." and the extension padded with
// blanks to 4, then two zero bytes.
bool BitmapFieldsReadBack(const D& d, std::string_view name, std::string_view& extension) {
    if (d.bytes[22] != 0 || d.bytes[23] != 0) return false;
    std::string_view field(reinterpret_cast<const char*>(d.bytes.data() + 10), 8);
    if (field.substr(0, name.size()) != name) return false;
    for (char ch : field.substr(name.size()))
        if (ch != ' ') return false;
    for (char ch : name)
        if (ch == '.' || !IsSourceNameChar(static_cast<std::uint8_t>(ch))) return false;
    std::string_view ext(reinterpret_cast<const char*>(d.bytes.data() + 18), 4);
    std::size_t used = ext.find(' ');
    if (used == std::string_view::npos) used = 4;
    if (ext[0] != '.') return false;
    for (std::size_t k = 1; k < 4; ++k) {
        auto ch = static_cast<std::uint8_t>(ext[k]);
        if (k < used ? !IsSourceNameChar(ch) : ch != ' ') return false;
    }
    extension = ext.substr(0, used);
    return true;
}

bool Bitmap(std::string& out, const D& d) {
    std::string_view name = BitmapName(d);
    bool printable = true;
    for (char ch : name) printable = printable && IsPrintable(static_cast<std::uint8_t>(ch));
    for (std::size_t k = 18; k < 22; ++k) printable = printable && IsPrintable(d.bytes[k]);
    if (!printable) return WriteRaw(out, d, "with an unprintable file name"), true;
    if (d.bytes[10] == '$') {
        out += ";**** Bitmap( ) Command using pseudo $Texture ****";
        NewLine(out);
        out += "    Dwx( ";
        for (std::size_t at = 0; at < 24; at += 2) {
            Hex16(out, d.U16At(at));
            out += ' ';
        }
        out += ')';
        NewLine(out);
        out += "; **** Normally -";
        BitmapText(out, d, name);
        return true;
    }
    std::string_view extension;
    if (!BitmapFieldsReadBack(d, name, extension)) {
        BitmapText(out, d, name);
        return false;
    }
    // The source is read in lower case outside quotes.
    bool upper = std::any_of(name.begin(), name.end(), IsUpperAscii) ||
                 std::any_of(extension.begin(), extension.end(), IsUpperAscii);
    if (!upper) {
        BitmapText(out, d, name);
        return true;
    }
    P(out, d);
    out += '"';
    out += name;
    out += extension;
    out += '"';
    for (int k = 0; k < 4; ++k) {
        out += ' ';
        Dec(out, d.I(k));
    }
    End(out);
    return true;
}

// The flags as the assembler reads them: letters for bits 7 to 3, then the
// number in bits 0 to 2.
void LoadBitMapFlags(std::string& out, std::int64_t flags) {
    static constexpr char kLetters[] = "LHWFS";
    for (int bit = 7, k = 0; bit >= 3; --bit, ++k)
        if (flags & (1 << bit)) out += kLetters[k];
    Dec(out, flags & 7);
}

bool LoadBitMap(std::string& out, const D& d) {
    std::int64_t length = d.length;
    if (!d.fieldsComplete || length % 2) return WriteRaw(out, d, "with a bad length"), true;
    std::string name;
    // The assembler writes the name, then one or two zero bytes.
    bool nameReadsBack = true;
    bool ended = false;
    for (std::int64_t at = 12; at < length; ++at) {
        std::uint8_t ch = d.bytes[static_cast<std::size_t>(at)];
        if (ch == 0) {
            ended = true;
            continue;
        }
        if (!IsPrintable(ch)) return WriteRaw(out, d, "with an unprintable file name"), true;
        if (ended) nameReadsBack = false;
        name += static_cast<char>(ch);
    }
    std::int64_t n = static_cast<std::int64_t>(name.size());
    nameReadsBack = nameReadsBack && length == 12 + n + (n % 2 ? 1 : 2);
    bool pseudo = length > 12 && d.bytes[12] == '$';
    if (pseudo) {
        out += ";**** LoadBitmap( ) Command using pseudo $Texture ****";
        NewLine(out);
        out += "    Dwx( ";
        for (std::int64_t at = 0; at < length; at += 2) {
            Hex16(out, d.U16At(static_cast<std::size_t>(at)));
            out += ' ';
        }
        out += ')';
        NewLine(out);
        out += "; **** Normally -";
    }
    std::int64_t flags = d.I(2);
    P(out, d);
    Dec(out, d.I(1));
    out += ' ';
    LoadBitMapFlags(out, flags);
    out += ' ';
    Hex(out, d.I(4), 2);
    out += ' ';
    Dec(out, d.I(3));
    out += ' ';
    Dec(out, d.I(5));
    out += ' ';
    Dec(out, d.I(6));
    out += " \"";
    out += name;
    out += "\"  )";
    NewLine(out);
    return pseudo || (nameReadsBack && flags <= 0xFF);
}

// Whether singles computed from a form equal the instruction's reals.
bool SameSingles(const float* a, const D& d, int firstField, int count) {
    for (int k = 0; k < count; ++k)
        if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(static_cast<float>(d.R(firstField + k))))
            return false;
    return true;
}

bool Light(std::string& out, const D& d) {
    bool exact = true;
    out += "; ****** ";
    out += LightTypeText(static_cast<std::uint16_t>(d.I(0)));
    NewLine(out);
    P(out, d);
    std::size_t form = out.size();
    out += "p ";
    Dec(out, d.I(0));
    for (int k = 1; k <= 3; ++k) {
        out += ' ';
        exact &= AppendReal(out, d.R(k), 7, 1);
    }
    out += ' ';
    Dec(out, d.I(4));
    out += ' ';
    exact &= AppendReal(out, d.R(5), 6, 4);
    out += ' ';
    exact &= AppendReal(out, d.R(6), 6, 4);
    out += ' ';
    Hex(out, d.I(10), 2);
    out += ' ';
    Dec(out, d.I(9));
    out += ' ';
    Dec(out, d.I(8));
    out += ' ';
    Dec(out, d.I(7));
    NewLine(out);
    VectorAngles a = VectorToAngles(d.R(11), d.R(12), d.R(13));
    out += kTab;
    std::size_t first = out.size();
    FixedW(out, a.first, 8, 4);
    std::size_t second = out.size() + 1;
    out += ' ';
    FixedW(out, a.second, 8, 4);
    std::string_view texts(out);
    auto direction = LightDirectionFromAngles(ParsedReal(texts.substr(first, second - 1 - first)),
                                              ParsedReal(texts.substr(second)));
    if (!SameSingles(direction.data(), d, 11, 3)) {
        // The angles do not give the direction back: the "m" form with the
        // direction's three reals.
        out[form] = 'm';
        out.resize(first);
        for (int k = 11; k <= 13; ++k) {
            if (k > 11) out += ' ';
            exact &= AppendReal(out, d.R(k), 8, 4);
        }
    }
    End(out);
    return exact;
}

bool TransformMat(std::string& out, const D& d, const ListingContext& c) {
    bool exact = true;
    bool matrixForm = c.mdlFormat == kLayoutRiff;
    std::array<double, 9> m;
    for (std::size_t k = 0; k < 9; ++k) m[k] = d.R(3 + static_cast<int>(k));
    std::array<double, 9> angles{};
    std::string anglesText;
    if (!matrixForm) {
        // The "a" form only when its angles give the nine reals back.
        angles = MatrixToAngles(m);
        std::array<double, 3> parsed{};
        for (std::size_t k = 0; k < 3; ++k) {
            std::size_t from = anglesText.size();
            FixedW(anglesText, angles[k], 8, 6);
            parsed[k] = ParsedReal(std::string_view(anglesText).substr(from));
            anglesText += k < 2 ? "  " : " ";
        }
        auto back = MatrixFromAngles(parsed[0], parsed[1], parsed[2]);
        matrixForm = !SameSingles(back.data(), d, 3, 9);
    }
    P(out, d);
    out += matrixForm ? 'm' : 'a';
    for (int k = 0; k < 3; ++k) {
        out += "  ";
        exact &= AppendReal(out, d.R(k), 7, 1);
    }
    NewLine(out);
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

void ListHead(std::string& out, const D& d) {
    P(out, d);
    Dec(out, d.I(1));
    out += "        ;";
    Dec(out, d.I(0));
    out += " entries";
    NewLine(out);
}

void ListEnd(std::string& out) {
    out += "    )";
    NewLine(out);
}

// The value before the entries is read as 0 or more, and a list needs at
// least one entry.
bool ListHeadReadsBack(const D& d, std::int64_t maxEntries) { return d.I(1) >= 0 && d.I(0) >= 1 && d.I(0) <= maxEntries; }

bool VertexList(std::string& out, const D& d) {
    bool exact = ListHeadReadsBack(d, kMaxVertexEntries);
    ListHead(out, d);
    for (std::int64_t e = 0; e < d.I(0); ++e) {
        std::size_t at = 8 + 32 * static_cast<std::size_t>(e);
        out += "     ";
        for (std::size_t k = 0; k < 8; ++k) exact &= AppendColumnReal(out, d.F32At(at + 4 * k), 12, k < 3 ? 4 : 6);
        NewLine(out);
    }
    ListEnd(out);
    return exact;
}

bool MaterialList(std::string& out, const D& d) {
    bool exact = ListHeadReadsBack(d, kMaxMaterialEntries);
    ListHead(out, d);
    for (std::int64_t e = 0; e < d.I(0); ++e) {
        std::size_t at = 8 + 68 * static_cast<std::size_t>(e);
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

// A TextureList entry's name: byte pairs from +16 up to the pair whose
// second byte is zero, zero bytes left out; no further than the entry.
bool TextureEntryName(const D& d, std::size_t entry, std::string& name) {
    name.clear();
    for (std::size_t at = entry + 16; at + 2 <= entry + 80; at += 2) {
        for (std::size_t k = 0; k < 2; ++k) {
            std::uint8_t ch = d.bytes[at + k];
            if (ch == 0) continue;
            if (!IsPrintable(ch)) return false;
            name += static_cast<char>(ch);
        }
        if (d.bytes[at + 1] == 0) break;
    }
    return true;
}

// Whether an entry holds what the assembler writes for its text: a class
// of bits 7 and 0 to 3 in a 32-bit field, and the name followed by zero
// bytes only.
bool TextureEntryReadsBack(const D& d, std::size_t entry) {
    if ((d.U16At(entry) & ~0x8Fu) != 0 || d.U16At(entry + 2) != 0) return false;
    std::size_t end = entry + 80;
    std::size_t at = entry + 16;
    while (at < end && d.bytes[at] != 0) ++at;
    for (; at < end; ++at)
        if (d.bytes[at] != 0) return false;
    return true;
}

bool TextureList(std::string& out, const D& d) {
    std::int64_t n = d.I(0);
    std::string name;
    for (std::int64_t e = 0; e < n; ++e)
        if (!TextureEntryName(d, 8 + 80 * static_cast<std::size_t>(e), name))
            return WriteRaw(out, d, "with an unprintable file name"), true;
    bool exact = ListHeadReadsBack(d, kMaxTextureEntries);
    ListHead(out, d);
    for (std::int64_t e = 0; e < n; ++e) {
        std::size_t at = 8 + 80 * static_cast<std::size_t>(e);
        exact = exact && TextureEntryReadsBack(d, at);
        std::uint16_t cls = d.U16At(at);
        out += "     ";
        if (cls & 0x80) out += 'L';
        Dec(out, cls % 16);
        out += ' ';
        Hex(out, d.bytes[at + 7], 2);
        out += ' ';
        Dec(out, d.bytes[at + 6]);
        out += ' ';
        Dec(out, d.bytes[at + 5]);
        out += ' ';
        Dec(out, d.bytes[at + 4]);
        out += ' ';
        Dec(out, d.I32At(at + 8));
        out += ' ';
        exact &= AppendReal(out, d.F32At(at + 12), 8, 6);
        out += " \"";
        TextureEntryName(d, at, name);
        out += name;
        out += '"';
        NewLine(out);
    }
    ListEnd(out);
    return exact;
}

void IndexListHead(std::string& out, const D& d) {
    P(out, d);
    Dec(out, d.I(0));
    out += "      ;to index ";
    Dec(out, d.I(0) + d.I(1) - 1);
    NewLine(out);
}

// The assembler reads whole triangles or line segments of indices from 0
// to 65535, and writes the vertex count as the largest index + 1.
bool IndexListReadsBack(const D& d, std::int64_t group, std::int64_t maxIndices) {
    std::int64_t m = d.I(2);
    if (d.I(0) < 0 || m % group != 0 || m > maxIndices) return false;
    std::int64_t largest = -1;
    for (std::int64_t j = 0; j < m; ++j) {
        std::int64_t v = d.I16At(8 + 2 * static_cast<std::size_t>(j));
        if (v < 0) return false;
        largest = std::max(largest, v);
    }
    return d.I(1) == largest + 1;
}

bool DrawTriList(std::string& out, const D& d) {
    IndexListHead(out, d);
    std::int64_t m = d.I(2);
    // A count that is not a multiple of 3 leaves its last indices on a short
    // line of their own rather than dropping them.
    for (std::int64_t k = 0; k < m; k += 3) {
        out += "     ";
        for (std::int64_t j = k; j < k + 3 && j < m; ++j) {
            out += ' ';
            Dec(out, d.I16At(8 + 2 * static_cast<std::size_t>(j)));
        }
        NewLine(out);
    }
    ListEnd(out);
    return IndexListReadsBack(d, 3, kMaxTriIndices);
}

bool DrawLineList(std::string& out, const D& d) {
    IndexListHead(out, d);
    out += "     ";
    for (std::int64_t j = 0; j < d.I(2); ++j) {
        out += ' ';
        Dec(out, d.I16At(8 + 2 * static_cast<std::size_t>(j)));
    }
    NewLine(out);
    ListEnd(out);
    return IndexListReadsBack(d, 2, kMaxLineIndices);
}

void IfVarRange(std::string& out, const D& d, const ListingContext& c) {
    if (d.I(0) < 0) {
        out += ";***** Backward 16bit conditional Jump displacement *******";
        NewLine(out);
    }
    P(out, d);
    T(out, d, c);
    out += " 0x";
    Hex(out, d.I(1), 2);
    out += ' ';
    Dec(out, d.I(2));
    out += ' ';
    Dec(out, d.I(3));
    End(out);
    out += ";     Skips to :L";
    AppendLabelDigits(out, d.Target(0), c);
    out += "  ";
    AppendRangeVariableText(out, static_cast<std::uint16_t>(d.I(1)));
    out += " not in range ";
    Dec(out, d.I(2));
    out += " to ";
    Dec(out, d.I(3));
    NewLine(out);
}

bool IfInF(std::string& out, const D& d, const ListingContext& c) {
    bool exact = true;
    P(out, d);
    T(out, d, c);
    out += ' ';
    Hex(out, d.I(1), 2);
    out += ' ';
    exact &= AppendReal(out, d.R(2), 3, 1);
    out += "  ";
    exact &= AppendReal(out, d.R(3), 3, 1);
    End(out);
    out += ";     Skips to :L";
    AppendLabelDigits(out, d.Target(0), c);
    out += "  ";
    AppendRealRangeVariableText(out, static_cast<std::uint16_t>(d.I(1)));
    out += " not in range ";
    FixedW(out, d.R(2), 3, 1);
    out += " to ";
    FixedW(out, d.R(3), 3, 1);
    NewLine(out);
    return exact;
}

void Interpolate(std::string& out, const D& d, const ListingContext& c) {
    std::int64_t disp = d.I(0);
    if (disp == 0) return WriteZeroInterpolate(out, d);
    P(out, d);
    if (disp == 1 || disp == -1) {
        out += '[';
        Dec(out, disp);
        out += ']';
    } else {
        out += 'L';
        T(out, d, c);
    }
    out += " 0x";
    Hex(out, d.I(1), 2);
    out += ' ';
    for (int k = 2; k <= 4; k += 2) {
        Dec(out, d.I(k));
        out += " 0x";
        Hex(out, d.I(k + 1), 2);
        out += ' ';
    }
    End(out);
}

// False when a real is not finite (no text reads back as one).
bool Animate(std::string& out, const D& d, const ListingContext& c) {
    std::int64_t disp = d.I(0);
    P(out, d);
    if (disp == 1 || disp == -1) {
        out += '[';
        Dec(out, disp);
        out += "] ";
    } else {
        out += 'L';
        T(out, d, c);
        out += "  ";
    }
    for (int k = 1; k <= 3; ++k) {
        Dec(out, d.I(k));
        out += "  ";
    }
    NewLine(out);
    out += kTab;
    out += kTab;
    Sci(out, d.R(4));
    out += kTab;
    Sci(out, d.R(5));
    out += kTab;
    Sci(out, d.R(6));
    End(out);
    return std::isfinite(d.R(4)) && std::isfinite(d.R(5)) && std::isfinite(d.R(6));
}

void TransformCall(std::string& out, const D& d, const ListingContext& c) {
    if (d.I(0) < 0) {
        out += ";***** Backward 16bit displacement to Call Address *******";
        NewLine(out);
    }
    P(out, d);
    T(out, d, c);
    for (int k = 1; k <= 3; ++k) {
        out += ' ';
        Dec(out, d.I(k));
    }
    NewLine(out);
    out.append(19, ' ');
    for (int k = 4; k <= 8; k += 2) {
        Deg(out, d.I(k));
        out += " 0x";
        Hex(out, d.I(k + 1), 2);
        if (k < 8) out += ' ';
    }
    End(out);
}

void VectorJump(std::string& out, const D& d, const ListingContext& c) {
    VectorAngles a = VectorToAngles(d.I(1) / kUnit, d.I(2) / kUnit, d.I(3) / kUnit);
    P(out, d);
    T(out, d, c);
    std::size_t form = out.size();
    out += " p  ";
    std::size_t first = out.size();
    FixedW(out, a.first, 10, 8);
    std::size_t second = out.size() + 2;
    out += "  ";
    FixedW(out, a.second, 10, 8);
    std::string_view texts(out);
    auto vector = VectorJumpFromAngles(ParsedReal(texts.substr(first, second - 2 - first)),
                                       ParsedReal(texts.substr(second)));
    bool anglesReadBack = true;
    for (int k = 0; k < 3; ++k) anglesReadBack = anglesReadBack && vector[static_cast<std::size_t>(k)] == static_cast<std::int16_t>(d.I(k + 1));
    if (!anglesReadBack) {
        // The vector as it stands.
        out.resize(form);
        out += " m ";
        for (int k = 1; k <= 3; ++k) {
            Dec(out, static_cast<std::int16_t>(d.I(k)));
            out += ' ';
        }
    } else {
        out += "  ";
    }
    // Six decimals of distance / 32767 always read back to the distance.
    FixedW(out, d.I(4) / kUnit, 8, 6);
    End(out);
}

}  // namespace

namespace {

// The text of an instruction; false when the text would not give the
// instruction's bytes back.
bool FormatText(std::string& out, const DecodedInstruction& d, const ListingContext& c) {
    switch (d.code) {
        // No operands.
        case 0x02: case 0x05: case 0x08: case 0x22: case 0x38: case 0x76: case 0x7D: case 0xAE: case 0xBD:
            P(out, d);
            NewLine(out);
            break;
        case 0x0F: case 0x10: case 0x1E: case 0x81: case 0x93: case 0xAC:
            P(out, d);
            Dec(out, d.I(0));
            End(out);
            break;
        case 0x8E:
            P(out, d);
            Dec(out, d.I(0));
            End(out);
            out += "; ***Any calls immediately following this line are to Landing Light Routines.";
            NewLine(out);
            break;
        case 0x8F:
            P(out, d);
            Dec(out, d.I(0));
            out += d.I(0) != 0 ? " )    ;*** Set Transparent mode ***" : " )     ;*** Clear Transparent mode ***";
            NewLine(out);
            return d.I(1) == 0;  // the second word is not shown
        case 0x40: case 0x65: case 0x66:
            P(out, d);
            out += "0x";
            Hex(out, d.I(0), 2);
            End(out);
            break;
        case 0x14: case 0x50: case 0x51: case 0x52:
            P(out, d);
            out += "0x";
            Hex(out, d.I(0), 2);
            out += " 0x";
            Hex(out, d.I(1), 2);
            End(out);
            return d.code != 0x50;  // the keyword of 0x50 is that of 0x14
        case 0x2D: case 0x2E:
            P(out, d);
            out += ' ';
            Hex(out, d.I(1), 2);
            out += ' ';
            Dec(out, d.I(0));
            out += ' ';
            Dec(out, d.I(2));
            out += ' ';
            Dec(out, d.I(3));
            End(out);
            break;
        case 0x30: {
            // A percentage: two decimals when they give the value back (two
            // neighbouring values can share them), otherwise four.
            P(out, d);
            out += ' ';
            std::size_t from = out.size();
            double percent = static_cast<double>(d.I(0)) * 100.0 / kUnit;
            AppendFixed(out, percent, 2);
            auto back = BrightnessFromPercent(ParsedReal(std::string_view(out).substr(from)));
            if (!back || static_cast<std::uint16_t>(*back) != static_cast<std::uint16_t>(d.I(0))) {
                out.resize(from);
                AppendFixed(out, percent, 4);
            }
            End(out);
            break;
        }
        case 0x37: case 0x68:
            P(out, d);
            for (int k = 0; k < 3; ++k) {
                out += ' ';
                Dec(out, d.I(k));
            }
            End(out);
            break;
        case 0x26: case 0x7E:
            P(out, d);
            out += " 0x";
            Hex(out, d.I(0), 4);
            out += ' ';
            Dec(out, d.I(1));
            End(out);
            break;
        case 0x4D: case 0x4E:
            P(out, d);
            out += " 0x";
            Hex(out, d.I(0), 4);
            out += "  0x";
            Hex(out, d.I(1), 4);
            out += "  )";
            NewLine(out);
            break;
        case 0x63:
            P(out, d);
            Dec(out, d.I(0));
            for (int k = 1; k <= 4; ++k) {
                out += k == 1 ? "  0x" : "   0x";
                Hex(out, d.I(k), 8);
            }
            End(out);
            break;
        case 0xB8:
            P(out, d);
            Dec(out, d.I(0));
            out += ' ';
            Dec(out, d.I(1));
            End(out);
            break;
        case 0xBC:
            P(out, d);
            Hex(out, d.I(0), 4);
            End(out);
            break;

        // Flow and calls.
        case 0x0D: case 0x23:
            P(out, d);
            T(out, d, c);
            End(out);
            break;
        case 0x33:
            P(out, d);
            T(out, d, c);
            for (int k = 1; k <= 3; ++k) {
                out += ' ';
                Deg(out, d.I(k));
            }
            End(out);
            break;
        case 0x3B: case 0x41:
            P(out, d);
            T(out, d, c);
            out += "  0x";
            Hex(out, d.I(1), 3);
            End(out);
            break;
        case 0x4A:
            P(out, d);
            T(out, d, c);
            out += ' ';
            Hex(out, d.I(1), 2);
            for (int k = 2; k <= 4; ++k) {
                out += ' ';
                Dec(out, d.I(k));
            }
            End(out);
            break;
        case 0x5F:
            P(out, d);
            T(out, d, c);
            out += ' ';
            Dec(out, d.I(1));
            out += ' ';
            Dec(out, d.I(2));
            End(out);
            break;
        case 0x96:
            P(out, d);
            out += 'L';
            T(out, d, c);
            out += " 0x";
            Hex(out, d.I(1), 4);
            End(out);
            break;
        case 0x88: case 0x89: case 0x8A: Label32(out, d, c); break;
        case 0x9F:
            if (d.I(0) == 0) {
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
            P(out, d);
            LocalTarget(out, d, c);
            for (int k = 1; k <= 3; ++k) {
                out += ' ';
                Dec(out, d.I(k));
            }
            End(out);
            break;
        case 0x3A:
            P(out, d);
            LocalTarget(out, d, c);
            out += "  0x";
            Hex(out, d.I(4), 3);
            out += "  v1= ";
            Dec(out, d.I(1));
            out += "  v2= ";
            Dec(out, d.I(2));
            End(out);
            return d.I(3) == 0;  // the word at +8 is not shown

        // Conditions.
        case 0x24: IfVarRange(out, d, c); break;
        case 0xB3: return IfInF(out, d, c);
        case 0x39:
            P(out, d);
            T(out, d, c);
            out += "  0x";
            Hex(out, d.I(1), 2);
            out += "  0x";
            Hex(out, d.I(2), 4);
            End(out);
            AppendMaskVariableComment(out, static_cast<std::uint16_t>(d.I(1)));
            NewLine(out);
            break;

        // Points and polygons.
        case 0x1A: return Points(out, d, 6, 3, " )", kPointsNumberLimit);
        case 0x29: return Points(out, d, 12, 6, ")", kVecPointsNumberLimit);
        case 0x3E: case 0x2A: return Poly(out, d);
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
