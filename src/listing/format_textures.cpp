// Instruction texts: Bitmap, LoadBitMap and TextureList: names and flags that read back as stored.
#include <algorithm>
#include <string_view>

#include "listing/exact_reals.hpp"
#include "listing/format_parts.hpp"
#include "listing/format_support.hpp"
#include "model/dialect_limits.hpp"

namespace quorvel::listing_format {

namespace {

// The name of a Bitmap: 8 characters with blanks and zero bytes cut at both
// ends; the extension as stored.
std::string_view BitmapName(const DecodedInstruction& d) {
    std::string_view s(reinterpret_cast<const char*>(d.bytes.data() + 10), 8);
    auto cut = [](char ch) { return ch == ' ' || ch == '\0'; };
    while (!s.empty() && cut(s.front())) s.remove_prefix(1);
    while (!s.empty() && cut(s.back())) s.remove_suffix(1);
    return s;
}

void BitmapText(std::string& out, const DecodedInstruction& d, std::string_view name) {
    Prefix(out, d);
    out += name;
    out.append(reinterpret_cast<const char*>(d.bytes.data() + 18), 4);
    for (int k = 0; k < 4; ++k) {
        out += ' ';
        Dec(out, d.Int(k));
    }
    End(out);
}

bool IsUpperAscii(char ch) { return ch >= 'A' && ch <= 'Z'; }

// Whether the name fields hold what the assembler writes for the printed
// name: the name padded with blanks to 8, "." and the extension padded with
// blanks to 4, then two zero bytes.
bool BitmapFieldsReadBack(const DecodedInstruction& d, std::string_view name, std::string_view& extension) {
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

}  // namespace

bool Bitmap(std::string& out, const DecodedInstruction& d) {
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
    Prefix(out, d);
    out += '"';
    out += name;
    out += extension;
    out += '"';
    for (int k = 0; k < 4; ++k) {
        out += ' ';
        Dec(out, d.Int(k));
    }
    End(out);
    return true;
}

namespace {

// The flags as the assembler reads them: letters for bits 7 to 3, then the
// number in bits 0 to 2.
void LoadBitMapFlags(std::string& out, std::int64_t flags) {
    static constexpr char kLetters[] = "LHWFS";
    for (int bit = 7, k = 0; bit >= 3; --bit, ++k)
        if (flags & (1 << bit)) out += kLetters[k];
    Dec(out, flags & 7);
}

}  // namespace

bool LoadBitMap(std::string& out, const DecodedInstruction& d) {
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
    nameReadsBack = nameReadsBack && length == d.info->baseLength + n + (n % 2 ? 1 : 2);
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
    std::int64_t flags = d.Int(2);
    Prefix(out, d);
    Dec(out, d.Int(1));
    out += ' ';
    LoadBitMapFlags(out, flags);
    out += ' ';
    Hex(out, d.Int(4), 2);
    out += ' ';
    Dec(out, d.Int(3));
    out += ' ';
    Dec(out, d.Int(5));
    out += ' ';
    Dec(out, d.Int(6));
    out += " \"";
    out += name;
    out += "\"  )";
    NewLine(out);
    return pseudo || (nameReadsBack && flags <= 0xFF);
}

namespace {

// A TextureList entry's name: byte pairs from +16 up to the pair whose
// second byte is zero, zero bytes left out; no further than the entry.
bool TextureEntryName(const DecodedInstruction& d, std::size_t entry, std::string& name) {
    name.clear();
    for (std::size_t at = entry + 16; at + 2 <= entry + d.info->itemSize; at += 2) {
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
bool TextureEntryReadsBack(const DecodedInstruction& d, std::size_t entry) {
    if ((d.U16At(entry) & ~0x8Fu) != 0 || d.U16At(entry + 2) != 0) return false;
    std::size_t end = entry + d.info->itemSize;
    std::size_t at = entry + 16;
    while (at < end && d.bytes[at] != 0) ++at;
    for (; at < end; ++at)
        if (d.bytes[at] != 0) return false;
    return true;
}

}  // namespace

bool TextureList(std::string& out, const DecodedInstruction& d) {
    std::int64_t n = d.Int(0);
    std::string name;
    for (std::int64_t e = 0; e < n; ++e)
        if (!TextureEntryName(d, d.Item(e), name))
            return WriteRaw(out, d, "with an unprintable file name"), true;
    bool exact = ListHeadReadsBack(d, kMaxTextureEntries);
    ListHead(out, d);
    for (std::int64_t e = 0; e < n; ++e) {
        std::size_t at = d.Item(e);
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

}  // namespace quorvel::listing_format
