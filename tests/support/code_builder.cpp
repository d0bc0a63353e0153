/*
 * Builds BGL code by appending little-endian fields to a growing byte buffer, and leaves every
 * label displacement as zeros until the end. Each Disp16 or Disp32 records where its placeholder
 * sits and where the last Op began, and Build patches a copy of the buffer with label offset minus
 * instruction start. Because labels are resolved only in Build, a label may be defined before or
 * after the instructions that aim at it. Op must come before any displacement that belongs to it.
 */
#include "code_builder.hpp"

#include <cstring>
#include <stdexcept>

namespace quorvel::testkit {

// Low byte first: Word(0x1234) appends 0x34 then 0x12.
CodeBuilder& CodeBuilder::Word(std::uint16_t w) {
    bytes_.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(w >> 8));
    return *this;
}

// Same little-endian order over four bytes: Dword(0x11223344) appends 44 33 22 11.
CodeBuilder& CodeBuilder::Dword(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    return *this;
}

// memcpy copies the float's bit pattern without breaking aliasing rules; 1.0f, whose IEEE 754 bits
// are 0x3F800000, goes out as 00 00 80 3F.
CodeBuilder& CodeBuilder::Float(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return Dword(u);
}

CodeBuilder& CodeBuilder::Byte(std::uint8_t b) {
    bytes_.push_back(b);
    return *this;
}

CodeBuilder& CodeBuilder::Raw(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Writes exactly width bytes, cutting text that is longer and padding text that is shorter:
// Chars("ab", 4) gives 'a', 'b', ' ', ' '.
CodeBuilder& CodeBuilder::Chars(std::string_view text, std::size_t width, char pad) {
    for (std::size_t i = 0; i < width; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : pad));
    return *this;
}

// The start is recorded before the code word is written, so later displacements measure from the
// instruction's first byte. Until the first Op, lastOp_ is 0 and displacements measure from the
// start of the code.
CodeBuilder& CodeBuilder::Op(std::uint16_t code) {
    lastOp_ = bytes_.size();
    return Word(code);
}

// The fixup is recorded at the current size, so its `at` is the offset of the zero placeholder
// written next.
CodeBuilder& CodeBuilder::Disp16(const std::string& label) {
    fixups_.push_back({bytes_.size(), lastOp_, 16, label});
    return Word(0);
}

CodeBuilder& CodeBuilder::Disp32(const std::string& label) {
    fixups_.push_back({bytes_.size(), lastOp_, 32, label});
    return Dword(0);
}

// A name defined twice keeps only its later position.
CodeBuilder& CodeBuilder::Label(const std::string& name) {
    labels_[name] = bytes_.size();
    return *this;
}

CodeBuilder& CodeBuilder::Points(std::uint16_t first, const std::vector<Vertex>& pts) {
    Op(0x1A).Word(first).Word(static_cast<std::uint16_t>(pts.size()));
    for (const auto& p : pts) Int16(p.x).Int16(p.y).Int16(p.z);
    return *this;
}

// Field order is code, vertex count, normal, distance, then point indices. Three points take
// 2+2+6+4+6 = 20 bytes.
CodeBuilder& CodeBuilder::Poly(std::int16_t nx, std::int16_t ny, std::int16_t nz, std::int32_t dist,
                               const std::vector<std::uint16_t>& points, std::uint16_t code) {
    Op(code).Word(static_cast<std::uint16_t>(points.size())).Int16(nx).Int16(ny).Int16(nz).Int32(dist);
    for (auto p : points) Word(p);
    return *this;
}

// Like Poly, except that each vertex holds a point index and u, v, which is 6 bytes per vertex.
CodeBuilder& CodeBuilder::TexPoly(std::int16_t nx, std::int16_t ny, std::int16_t nz, std::int32_t dist,
                                  const std::vector<TexVertex>& verts, std::uint16_t code) {
    Op(code).Word(static_cast<std::uint16_t>(verts.size())).Int16(nx).Int16(ny).Int16(nz).Int32(dist);
    for (const auto& v : verts) Word(v.point).Int16(v.u).Int16(v.v);
    return *this;
}

CodeBuilder& CodeBuilder::Bitmap(std::string_view name, std::string_view ext, std::int16_t a, std::int16_t b,
                                 std::int16_t c, std::int16_t d) {
    // The instruction is 24 bytes: code, four words, an 8-byte name and a 4-byte extension padded
    // with spaces, then a zero word.
    Op(0x18).Int16(a).Int16(b).Int16(c).Int16(d);
    Chars(name, 8).Chars(ext, 4);
    return Word(0);
}

CodeBuilder& CodeBuilder::LoadBitMap(std::uint16_t value, std::uint16_t flags, std::uint8_t c0, std::uint8_t c1,
                                     std::uint8_t c2, std::uint8_t c3, std::string_view name) {
    // For "ab.bmp", 6 characters plus the terminator give 7, rounded up to 8. The length word is
    // then 12 + 8 = 20, the size of the whole instruction, because the code, length, value and
    // flags words plus the four bytes take 12.
    std::size_t nameBytes = name.size() + 1;  // zero-terminated
    if (nameBytes % 2) ++nameBytes;           // keep the length even
    Op(0x43).Word(static_cast<std::uint16_t>(12 + nameBytes)).Word(value).Word(flags);
    Byte(c0).Byte(c1).Byte(c2).Byte(c3);
    // Padding with '\0' writes the name and then at least one zero byte, which is the terminator.
    return Chars(name, nameBytes, '\0');
}

CodeBuilder& CodeBuilder::InterpolationTable(const std::vector<std::pair<std::int16_t, std::int16_t>>& rows,
                                             std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d,
                                             std::int16_t e) {
    // Starts with Word rather than Op, so lastOp_ stays on the instruction before the table. Four
    // rows make 14 + 4*4 = 30 bytes.
    Word(0x0000).Int16(a).Int16(b).Int16(c).Int16(d).Int16(e).Word(static_cast<std::uint16_t>(rows.size()));
    for (const auto& [k, v] : rows) Int16(k).Int16(v);
    return *this;
}

std::size_t CodeBuilder::OffsetOf(const std::string& label) const {
    auto it = labels_.find(label);
    if (it == labels_.end()) throw std::logic_error("label not defined: " + label);
    return it->second;
}

std::vector<std::uint8_t> CodeBuilder::Build() const {
    std::vector<std::uint8_t> out = bytes_;
    for (const auto& f : fixups_) {
        // The target label is looked up only here, so a missing label throws from Build.
        auto target = static_cast<std::int64_t>(OffsetOf(f.label));
        // The result is negative for a label before its instruction: a label at 10 and an
        // instruction at 40 give -30, which is written in 16 bits as 0xFFE2.
        auto disp = target - static_cast<std::int64_t>(f.instructionStart);
        auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(disp));
        // Only the low width/8 bytes of the two's-complement value are written.
        int n = f.width / 8;
        for (int i = 0; i < n; ++i) out[f.at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

}  // namespace quorvel::testkit
