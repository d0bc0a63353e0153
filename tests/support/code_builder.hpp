// Builds BGL code for tests, samples and benchmarks: words, fields and
// whole instructions, with named labels whose displacements are filled in
// when the code is finished. Displacements are measured, as in the code
// itself, from the first byte of the instruction that holds them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testkit {

struct Vertex {
    std::int16_t x, y, z;
};

class CodeBuilder {
public:
    // Raw fields.
    CodeBuilder& Word(std::uint16_t w);
    CodeBuilder& Int16(std::int16_t v) { return Word(static_cast<std::uint16_t>(v)); }
    CodeBuilder& Dword(std::uint32_t v);
    CodeBuilder& Int32(std::int32_t v) { return Dword(static_cast<std::uint32_t>(v)); }
    CodeBuilder& Float(float f);
    CodeBuilder& Byte(std::uint8_t b);
    CodeBuilder& Raw(const std::vector<std::uint8_t>& bytes);
    CodeBuilder& Chars(std::string_view text, std::size_t width, char pad = ' ');

    // Marks the start of an instruction; displacements written after it are
    // measured from here.
    CodeBuilder& Op(std::uint16_t code);
    // A displacement to a label, 16 or 32 bits, measured from the last Op.
    CodeBuilder& Disp16(const std::string& label);
    CodeBuilder& Disp32(const std::string& label);
    // Defines a label at the current position.
    CodeBuilder& Label(const std::string& name);

    // Common instructions.
    CodeBuilder& Perspective() { return Op(0x76); }
    CodeBuilder& Return() { return Op(0x22); }
    CodeBuilder& Nop() { return Op(0x02); }
    CodeBuilder& Jump(const std::string& l) { return Op(0x0D).Disp16(l); }
    CodeBuilder& Call(const std::string& l) { return Op(0x23).Disp16(l); }
    CodeBuilder& PbhCall(const std::string& l, std::uint16_t var) { return Op(0x3B).Disp16(l).Word(var); }
    CodeBuilder& SetScaleX(const std::string& l, std::uint16_t a, std::uint16_t b, std::uint16_t scale) {
        return Op(0x34).Disp16(l).Word(a).Word(b).Word(scale);
    }
    CodeBuilder& IfVarRange(const std::string& l, std::uint16_t var, std::int16_t lo, std::int16_t hi) {
        return Op(0x24).Disp16(l).Word(var).Int16(lo).Int16(hi);
    }
    CodeBuilder& IfVarAnd(const std::string& l, std::uint16_t var, std::uint16_t mask) {
        return Op(0x39).Disp16(l).Word(var).Word(mask);
    }
    CodeBuilder& SurfaceColor(std::uint8_t c0, std::uint8_t c1) { return Op(0x52).Byte(c0).Byte(c1); }
    CodeBuilder& ShadedColor(std::uint8_t c0, std::uint8_t c1) { return Op(0x14).Byte(c0).Byte(c1); }
    CodeBuilder& Points(std::uint16_t first, const std::vector<Vertex>& pts);
    CodeBuilder& Poly(std::int16_t nx, std::int16_t ny, std::int16_t nz, std::int32_t dist,
                      const std::vector<std::uint16_t>& points, std::uint16_t code = 0x3E);
    struct TexVertex {
        std::uint16_t point;
        std::int16_t u, v;
    };
    CodeBuilder& TexPoly(std::int16_t nx, std::int16_t ny, std::int16_t nz, std::int32_t dist,
                         const std::vector<TexVertex>& verts, std::uint16_t code = 0x20);
    CodeBuilder& Bitmap(std::string_view name, std::string_view ext, std::int16_t a = 0, std::int16_t b = 0,
                        std::int16_t c = 0, std::int16_t d = 0);
    CodeBuilder& LoadBitMap(std::uint16_t value, std::uint16_t flags, std::uint8_t c0, std::uint8_t c1,
                            std::uint8_t c2, std::uint8_t c3, std::string_view name);
    // An interpolation data table (first word 0x0000) with n rows.
    CodeBuilder& InterpolationTable(const std::vector<std::pair<std::int16_t, std::int16_t>>& rows,
                                    std::int16_t a = 0, std::int16_t b = 0, std::int16_t c = 0,
                                    std::int16_t d = 0, std::int16_t e = 0);

    std::size_t Size() const { return bytes_.size(); }
    // Offset of a defined label from the start of the code.
    std::size_t OffsetOf(const std::string& label) const;
    // The finished code, every displacement filled in. Throws
    // std::logic_error for a label that was used but never defined.
    std::vector<std::uint8_t> Build() const;

private:
    struct Fixup {
        std::size_t at;
        std::size_t instructionStart;
        int width;
        std::string label;
    };
    std::vector<std::uint8_t> bytes_;
    std::size_t lastOp_ = 0;
    std::map<std::string, std::size_t> labels_;
    std::vector<Fixup> fixups_;
};

}  // namespace quorvel::testkit
