/*
 * Turns offsets into the labels a listing uses, and turns a finished walk's end state into one
 * sentence for the user, joining the reason it stopped and any passed-over calls with "; ".
 */
#include "view/drawing.hpp"

#include "common/text_format.hpp"

namespace quorvel {

std::string OffsetLabel(std::int64_t offset) {
    std::string label = ":L";
    // Only the low 32 bits of the offset are printed, padded to at least six digits, so offset
    // 0x1234 becomes ":L001234".
    AppendHexUpper(label, static_cast<std::uint32_t>(offset), 6);
    return label;
}

std::string DescribeWalkEnd(const Drawing& d) {
    std::string text;
    switch (d.end) {
        case WalkEnd::Complete: break;
        case WalkEnd::UnknownCode: text = "a path ended at an unknown code at " + OffsetLabel(d.endOffset); break;
        case WalkEnd::Loop:
            text = "the code loops at " + OffsetLabel(d.endOffset) +
                   ": it came back there with the same calls open and the same variables; the drawing holds what "
                   "it drew until then";
            break;
        case WalkEnd::StepLimit:
            text = "the code's calls fan out too far to follow (" + Format("%d", {static_cast<long long>(d.stepsWalked)}) +
                   " instructions): the walk stopped at " + OffsetLabel(d.endOffset);
            break;
        case WalkEnd::ElementLimit: text = "the code draws too much: the walk stopped at " + OffsetLabel(d.endOffset); break;
    }
    // Passed-over calls are reported whatever the end, so a complete walk that skipped calls still
    // gives text, with no leading "; " because the text starts empty.
    if (d.skippedCalls > 0) {
        if (!text.empty()) text += "; ";
        text += "calls nest too deeply: " +
                Format(d.skippedCalls == 1 ? "%d call" : "%d calls", {static_cast<long long>(d.skippedCalls)}) +
                " passed over, the first at " + OffsetLabel(d.firstSkippedCall) + "; the rest is drawn";
    }
    return text;
}

}  // namespace quorvel
