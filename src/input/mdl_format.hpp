// The eleven container layouts: display texts and the room each leaves for
// code when new code is written back.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/model_session.hpp"

namespace quorvel {

struct LayoutInfo {
    MdlFormat format;
    std::string_view displayText;   // the "file format" line
    std::string_view maximumText;   // the maximum data length text
    bool maximumInRed;
    std::int32_t maxDataLength;     // 0: never updated in place
};

const LayoutInfo& LayoutOf(MdlFormat format);

inline constexpr std::string_view kMaximumLengthLead = "Maximum available data length for this file format is ";

}  // namespace quorvel
