/*
 * Assembles model files around a code block for each container layout. Layouts 1 to 10 start from
 * 4096 zero bytes, then get the layout's marker bytes and length field at fixed offsets, and the
 * code at the layout's code offset. Layout 11 is built as a RIFF file of chunks instead. The Put
 * helpers grow the buffer with zeros as needed, so any write may land past the current end.
 * CodeOffsetFor and LengthFieldOffsetFor report where code and length were placed, using -1 where
 * there is none, and ListRiffChunks walks a RIFF file to find its code chunk.
 */
#include "model_builder.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "input/mdl_format.hpp"

namespace quorvel::testkit {

namespace {

void Put8(std::vector<std::uint8_t>& f, std::size_t at, std::uint8_t v) {
    // Grows with zeros to cover the offset: writing at 5000 into 4096 bytes leaves 5001 bytes.
    if (f.size() < at + 1) f.resize(at + 1, 0);
    f[at] = v;
}
void Put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    Put8(f, at, static_cast<std::uint8_t>(v & 0xFF));
    Put8(f, at + 1, static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Put8(f, at + static_cast<std::size_t>(i), static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// One resize covers the whole range before the copy, so the iterator arithmetic stays in bounds.
void PutBytes(std::vector<std::uint8_t>& f, std::size_t at, const std::vector<std::uint8_t>& b) {
    if (f.size() < at + b.size()) f.resize(at + b.size(), 0);
    std::copy(b.begin(), b.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
}
// Writes the characters only, with no terminator.
void PutText(std::vector<std::uint8_t>& f, std::size_t at, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) Put8(f, at + i, static_cast<std::uint8_t>(s[i]));
}

// Room that an update zero-fills, last offset included.
std::size_t RoomEnd(int layout) { return static_cast<std::size_t>(LayoutOf(static_cast<MdlFormat>(layout)).fillLimit); }

constexpr std::size_t kLayout5Descriptor = 0x2000;
constexpr std::size_t kLayout5Block = 0x2100;
constexpr std::size_t kLayout10Block = 0x3100;

std::vector<std::uint8_t> BuildRiff(const std::vector<std::uint8_t>& code, const ModelOptions& o) {
    std::vector<std::uint8_t> f;
    // Each chunk is appended at the current end as a tag, a 32-bit size and the data. An odd size
    // gets a pad byte that the size does not count.
    auto chunk = [&](const std::string& tag, const std::vector<std::uint8_t>& data) {
        std::size_t at = f.size();
        PutText(f, at, tag);
        Put32(f, at + 4, static_cast<std::uint32_t>(data.size()));
        PutBytes(f, at + 8, data);
        if (data.size() % 2) f.push_back(0);  // chunks start on even offsets
    };
    PutText(f, 0, "RIFF");
    // A placeholder, filled with the real RIFF size once all chunks are written.
    Put32(f, 4, 0);
    PutText(f, 8, "MDL8");
    // Header chunk: 44 data bytes; the dword at file offset 56 locates the
    // information chunk (A = n + 104, rounded down to 4).
    std::vector<std::uint8_t> header(44, 0);
    chunk("MDLH", header);
    // Name chunk, its data rounded up to a multiple of 4 and at least 32.
    std::vector<std::uint8_t> name(o.name.begin(), o.name.end());
    name.push_back(0);
    // "cub" plus its zero is 4 bytes, which is raised to 32. A 40-character name gives 41 bytes,
    // rounded up to 44.
    std::size_t nameSize = std::max<std::size_t>(32, (name.size() + 3) / 4 * 4);
    name.resize(nameSize, 0);
    chunk("NAME", name);
    std::size_t a = f.size();
    // The RIFF header (12), MDLH (8+44) and a 32-byte NAME (8+32) put the information chunk at a =
    // 104, so 0 is stored at offset 56.
    Put32(f, 56, static_cast<std::uint32_t>(a - 104));
    // Information chunk: 60 data bytes (68 in all), or 64 when the code
    // chunk stands at A + 72.
    std::vector<std::uint8_t> info(o.riffLateCodeChunk ? 64 : 60, 0);
    // A 60-byte information chunk puts the code chunk at a+68; 64 bytes put it at a+72.
    // riffBreakInfoTag gives the chunk a different tag.
    chunk(o.riffBreakInfoTag ? "XNFO" : "INFO", info);
    chunk("BGL ", code);
    // The override replaces the code chunk's size field after the real data has been written, so
    // the file holds the actual code but states another length.
    if (o.lengthField) Put32(f, (o.riffLateCodeChunk ? a + 72 : a + 68) + 4, static_cast<std::uint32_t>(*o.lengthField));
    std::vector<std::uint8_t> bbox(24, 0);
    chunk("BBOX", bbox);
    std::vector<std::uint8_t> extra(16, 0x11);
    chunk("EXTR", extra);
    // The RIFF size counts everything after its own 8-byte header.
    Put32(f, 4, static_cast<std::uint32_t>(f.size() - 8));
    return f;
}

}  // namespace

// Layouts 5 and 10 use the block offsets this builder chooses. Layout 11 returns -1 because its
// code position depends on the chunks, and out-of-range layouts also return -1.
std::int32_t CodeOffsetFor(int layout) {
    switch (layout) {
        case 5: return static_cast<std::int32_t>(kLayout5Block);
        case 10: return static_cast<std::int32_t>(kLayout10Block);
        case 11: return -1;
        default: return layout >= 1 && layout <= 9 ? LayoutOf(static_cast<MdlFormat>(layout)).codeOffset : -1;
    }
}

std::int32_t LengthFieldOffsetFor(int layout, const std::vector<std::uint8_t>& model) {
    switch (layout) {
        case 5: return static_cast<std::int32_t>(kLayout5Descriptor + 8);
        case 11:
            // Layout 11's length is the size field of the first "BGL " chunk, and -1 is returned
            // when there is none.
            for (const auto& c : ListRiffChunks(model))
                if (c.tag == "BGL ") return static_cast<std::int32_t>(c.offset + 4);
            return -1;
        default: return layout >= 1 && layout <= 10 ? LayoutOf(static_cast<MdlFormat>(layout)).lengthFieldOffset : -1;
    }
}

std::vector<std::uint8_t> BuildModel(int layout, const std::vector<std::uint8_t>& code, const ModelOptions& o) {
    if (layout == 11) return BuildRiff(code, o);
    if (layout < 1 || layout > 10) throw std::invalid_argument("layout must be 1 to 11");
    std::vector<std::uint8_t> f(4096, 0);
    // An override is written in place of the real code size, so tests can build models whose
    // length field disagrees with their code.
    auto length = static_cast<std::uint32_t>(o.lengthField.value_or(static_cast<std::int32_t>(code.size())));
    std::size_t at = static_cast<std::size_t>(CodeOffsetFor(layout));
    switch (layout) {
        case 1:
            Put8(f, 2624, 'E');
            Put32(f, 5148, length - 28);
            Put16(f, 5342, static_cast<std::uint16_t>(o.scaleExponent));
            break;
        case 2:
            Put8(f, 2112, '1');
            Put32(f, 4604, length);
            break;
        case 9:
            Put8(f, 2624, 'X');  // neither 0, '1', 'C', 'E' nor 'F'
            Put32(f, 4604, length);
            break;
        case 3:
        case 6:
        case 7:
            Put8(f, 2112, '1');
            // The byte at 4102 is all that separates layouts 6 and 7 from layout 3.
            Put8(f, 4102, layout == 6 ? 0xF8 : layout == 7 ? 0xF9 : 0x00);
            Put32(f, 4260, length);
            break;
        case 4:
        case 8:
            Put8(f, 2604, layout == 4 ? 'F' : 'C');
            Put32(f, 2584, length);
            break;
        case 5:
            Put8(f, 2624, 0);
            // Offset 4150 points at the descriptor. The check words at 4152 and at descriptor+6
            // match, descriptor+4 points at the code block, and descriptor+8 holds the length.
            Put16(f, 4150, static_cast<std::uint16_t>(kLayout5Descriptor));
            Put16(f, 4152, 0x5A5A);
            Put16(f, kLayout5Descriptor + 4, static_cast<std::uint16_t>(kLayout5Block));
            Put16(f, kLayout5Descriptor + 6, 0x5A5A);
            Put32(f, kLayout5Descriptor + 8, length);
            break;
        case 10:
            Put8(f, 2624, 0);
            // A descriptor whose check words differ: the layout 5 test fails.
            Put16(f, 4150, static_cast<std::uint16_t>(kLayout5Descriptor));
            Put16(f, 4152, 0x1111);
            Put16(f, kLayout5Descriptor + 6, 0x2222);
            // These offsets lie past the 4096-byte base, so the Put calls grow the file.
            Put16(f, 12344, static_cast<std::uint16_t>(kLayout10Block));
            Put32(f, 12348, length);
            break;
    }
    PutBytes(f, at, code);
    std::size_t end = at + code.size();
    // With endWord, a zero word follows the code directly and the file grows by two bytes when
    // needed.
    if (o.endWord) Put16(f, end, 0x0000);
    else if (f.size() < end) f.resize(end, 0);
    std::size_t room = RoomEnd(layout);
    // fullRoom pads with zeros up to and including the last offset an update fills, so the file is
    // at least room + 1 bytes long.
    if (o.fullRoom && room + 1 > f.size()) f.resize(room + 1, 0);
    return f;
}

std::vector<RiffChunk> ListRiffChunks(const std::vector<std::uint8_t>& m) {
    std::vector<RiffChunk> out;
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) |
                                          (static_cast<std::uint32_t>(m[at + 3]) << 24));
    };
    // Chunks start after the 12-byte RIFF header.
    std::size_t at = 12;
    while (at + 8 <= m.size()) {
        // A chunk is listed once its 8-byte header fits, even when its stated size runs past the
        // end of the file.
        RiffChunk c{std::string(m.begin() + static_cast<std::ptrdiff_t>(at), m.begin() + static_cast<std::ptrdiff_t>(at) + 4),
                    static_cast<std::uint32_t>(at), u32(at + 4)};
        out.push_back(c);
        // A chunk at 12 with size 44 puts the next one at 64. An odd size adds one pad byte.
        std::size_t next = at + 8 + c.size + (c.size % 2);
        // next can only fail to advance if the size sum wraps around, and that stops the walk.
        if (next <= at) break;
        at = next;
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty buffer needs no fwrite and counts as written.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose's result is checked too, because buffered data is flushed there and can fail.
    return std::fclose(f) == 0 && ok;
}

}  // namespace quorvel::testkit
