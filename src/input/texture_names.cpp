// Texture file names as the scan lists them: read out of the instructions
// that name them, and kept in the list boxes' order.
#include "input/texture_names.hpp"

#include <algorithm>
#include <cctype>

#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

bool IsSeparatorOrBlank(std::uint8_t c) { return c <= 32; }

}  // namespace

std::string BitmapTextureName(Bytes instruction) {
    const std::uint8_t* p = instruction.data() + 10;
    std::size_t b = 0, e = 8;
    while (b < e && IsSeparatorOrBlank(p[b])) ++b;
    while (e > b && IsSeparatorOrBlank(p[e - 1])) --e;
    std::string name(reinterpret_cast<const char*>(p + b), e - b);
    // The extension as it stands, up to a zero byte (no zero bytes in names).
    for (std::size_t i = 8; i < 12 && p[i] != 0; ++i) name += static_cast<char>(p[i]);
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

std::string LoadBitMapTextureName(Bytes instruction) {
    const std::int32_t k = PeekI16(instruction.data() + 2) / 2 - 6;
    std::string name;
    for (std::int32_t i = 0; i < 2 * k; ++i) {
        std::uint8_t c = instruction[static_cast<std::size_t>(12 + i)];
        if (c != 0) name += static_cast<char>(c);
    }
    return name;
}

std::vector<std::string> TextureListTextureNames(Bytes instruction) {
    std::vector<std::string> names;
    const InstructionInfo& row = *FindInstruction(op::TextureList);
    const std::int16_t n = PeekI16(instruction.data() + 2);
    for (std::int32_t k = 0; k < n; ++k) {
        const std::uint8_t* entry = instruction.data() + row.baseLength + row.itemSize * static_cast<std::int64_t>(k);
        std::string name;
        // Two bytes at a time, up to the first pair that ends in a zero byte,
        // and never past the entry.
        for (int i = 16; i + 1 < row.itemSize; i += 2) {
            if (entry[i] != 0) name += static_cast<char>(entry[i]);
            if (entry[i + 1] == 0) break;
            name += static_cast<char>(entry[i + 1]);
        }
        names.push_back(std::move(name));
    }
    return names;
}

bool InsertTextureName(std::vector<std::string>& list, const std::string& name) {
    if (list.empty()) return false;
    if (static_cast<std::int32_t>(list.size()) - 1 >= kMaxTextureNames) return false;
    auto lessNoCase = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    // After the heading and after any name that sorts the same.
    auto pos = std::upper_bound(list.begin() + 1, list.end(), name, lessNoCase);
    list.insert(pos, name);
    return true;
}

}  // namespace quorvel
