// The four prototype files a new model is built from, one per target
// layout, and the shape of the models built from them. The prototypes are
// our own data: BuildPrototypeFile makes each as a small valid file of its
// layout, and the build writes them beside the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/model_session.hpp"

namespace quorvel {

struct PrototypeShape {
    MdlFormat layout;
    std::string_view fileName;
    std::int32_t codeOffset;         // the header copied is bytes 0 to codeOffset - 1
    std::int32_t lengthFieldOffset;  // codeOffset - 8
    std::int32_t fillLimit;          // last offset of the zero fill after the new code
    std::int32_t trailerOffset;      // in the prototype
    std::int32_t trailerLength;
    std::int32_t ownCodeLength;      // the prototype's own code block, not copied
    std::int32_t resultSize() const { return fillLimit + 1 + trailerLength; }
};

// Layouts 2, 3, 6 and 7; nullptr for any other.
const PrototypeShape* PrototypeShapeFor(MdlFormat layout);
std::span<const PrototypeShape> AllPrototypeShapes();

// The bytes of the prototype for a layout of AllPrototypeShapes().
std::vector<std::uint8_t> BuildPrototypeFile(const PrototypeShape& shape);

// Writes all four into folder (which ends in a separator or is empty);
// false when one could not be written.
bool WritePrototypeFiles(const std::string& folder);

}  // namespace quorvel
