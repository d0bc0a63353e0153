// The eleven container layouts: display texts, where the code block and its
// length field stand, and the room each leaves for code when new code is
// written back. This table is the one place these offsets live.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "input/model_session.hpp"

namespace quorvel {

struct LayoutInfo {
    MdlFormat format;
    std::string_view displayText;   // the "file format" line
    std::string_view maximumText;   // the maximum data length text
    bool maximumInRed;
    std::int32_t maxDataLength;     // 0: never updated in place
    // Fixed places; 0 where the file itself says where (layouts 5, 10, 11).
    std::int32_t codeOffset;         // first byte of the code block
    std::int32_t lengthFieldOffset;  // the 32-bit length field
    std::int32_t fillLimit;          // last offset an update zero-fills; 0: none
};

inline constexpr LayoutInfo kLayouts[] = {
    {0, "", "", false, 0, 0, 0, 0},
    {1, "aafconv FSFW95 Converter format File", "not specified.", false, 0, 5352, 5148, 0},
    {2, "aafconv98 FS98 or FS2000 Converter format File", "65,524 bytes", false, 0xFFF4, 4612, 4604, 70143},
    {3, "Aircraft Animator v1.1 File", "131,055 bytes", false, 0x1FFEF, 4268, 4260, 135327},
    {4, "FS98 default or FSD File", "variable - Updating is feasible if length is less than 131,055 bytes", false, 0,
     2612, 2584, 0},
    {5, "FS2000 default File", "variable - Updating not permitted", true, 0, 0, 0, 0},
    {6, "Short FSDS File for FS2000", "131,055 bytes", false, 0x1FFEF, 4268, 4260, 135327},
    {7, "Long FSDS File for FS2000", "1,048,559 bytes", false, 0xFFFEF, 4268, 4260, 1052831},
    {8, "CFS default File", "variable - Updating not permitted", true, 0, 2612, 2584, 0},
    {9, "Customized aafconv98 Format", "65,524 bytes", false, 0xFFF4, 4612, 4604, 70143},
    {10, "CFS2 default File", "variable - Updating not permitted", true, 0, 0, 12348, 0},
    {11, "FS2002 MakeMDL + Gmax File", "variable - Updating may be possible", false, 0xFFFEF, 0, 0, 0},
};

constexpr const LayoutInfo& LayoutOf(MdlFormat format) {
    return format < std::size(kLayouts) ? kLayouts[format] : kLayouts[0];
}

inline constexpr std::string_view kMaximumLengthLead = "Maximum available data length for this file format is ";

}  // namespace quorvel
