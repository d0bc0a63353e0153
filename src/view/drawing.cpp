#include "view/drawing.hpp"

#include "common/text_format.hpp"

namespace quorvel {

std::string OffsetLabel(std::int64_t offset) {
    std::string label = ":L";
    AppendHexUpper(label, static_cast<std::uint32_t>(offset), 6);
    return label;
}

std::string DescribeWalkEnd(const Drawing& d) {
    switch (d.end) {
        case WalkEnd::Complete: return {};
        case WalkEnd::UnknownCode: return "a path ended at an unknown code at " + OffsetLabel(d.endOffset);
        case WalkEnd::StepLimit: return "the code loops: the walk stopped at " + OffsetLabel(d.endOffset);
        case WalkEnd::DepthLimit: return "calls nest too deeply: the walk stopped at " + OffsetLabel(d.endOffset);
        case WalkEnd::ElementLimit: return "the code draws too much: the walk stopped at " + OffsetLabel(d.endOffset);
    }
    return {};
}

}  // namespace quorvel
