#include "output/prototype_files.hpp"

#include "common/file_io.hpp"
#include "input/mdl_format.hpp"

namespace quorvel {

namespace {

constexpr PrototypeShape Shape(MdlFormat layout, std::string_view name, std::int32_t trailerOffset,
                               std::int32_t trailerLength, std::int32_t ownCodeLength) {
    const LayoutInfo& l = LayoutOf(layout);
    return {layout, name, l.codeOffset, l.lengthFieldOffset, l.fillLimit, trailerOffset, trailerLength, ownCodeLength};
}

constexpr PrototypeShape kShapes[] = {
    Shape(2, "mdl610a.mod", 4624, 1536, 12),
    Shape(3, "mdl612a.mod", 4272, 864, 4),
    Shape(6, "mdl712a.mod", 4272, 864, 4),
    Shape(7, "mdl713a.mod", 4272, 864, 4),
};

constexpr std::size_t kSignatureByte = 2112;  // '1': the aafconv family
constexpr std::size_t kFsdsByte = 4102;       // 0xF8 short, 0xF9 long FSDS

void PutU16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

const PrototypeShape* PrototypeShapeFor(MdlFormat layout) {
    for (const auto& s : kShapes)
        if (s.layout == layout) return &s;
    return nullptr;
}

std::span<const PrototypeShape> AllPrototypeShapes() { return kShapes; }

std::vector<std::uint8_t> BuildPrototypeFile(const PrototypeShape& shape) {
    std::vector<std::uint8_t> f(static_cast<std::size_t>(shape.trailerOffset + shape.trailerLength), 0);
    f[kSignatureByte] = '1';
    if (shape.layout == 6) f[kFsdsByte] = 0xF8;
    if (shape.layout == 7) f[kFsdsByte] = 0xF9;
    auto at = static_cast<std::size_t>(shape.codeOffset);
    // A block of its own: Perspective, then (in the longer one) a surface
    // colour and two Nops, then Return. The trailer starts with a zero word,
    // so the prototype passes the end test as a model of its layout.
    PutU16(f, at, 0x0076);
    if (shape.ownCodeLength == 12) {
        PutU16(f, at + 2, 0x0052);
        f[at + 4] = 0xF0;
        f[at + 5] = 0x00;
        PutU16(f, at + 6, 0x0002);
        PutU16(f, at + 8, 0x0002);
    }
    PutU16(f, at + static_cast<std::size_t>(shape.ownCodeLength) - 2, 0x0022);
    auto length = static_cast<std::uint32_t>(shape.ownCodeLength);
    auto field = static_cast<std::size_t>(shape.lengthFieldOffset);
    for (int i = 0; i < 4; ++i) f[field + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    return f;
}

bool WritePrototypeFiles(const std::string& folder) {
    bool ok = true;
    for (const auto& s : kShapes) ok = WriteFileAtomically(folder + std::string(s.fileName), BuildPrototypeFile(s)) && ok;
    return ok;
}

}  // namespace quorvel
