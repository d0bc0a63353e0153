#include "listing/listing_request.hpp"

#include <algorithm>

#include "common/platform.hpp"
#include "input/mdl_format.hpp"

namespace quorvel {

std::string SourceNameOf(const std::string& sourcePath) {
    std::string name = FileNameOf(sourcePath);
    auto dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0, e = name.size();
    while (b < e && blank(name[b])) ++b;
    while (e > b && blank(name[e - 1])) --e;
    return name.substr(b, e - b);
}

std::int64_t EntryCodeStart(MdlFormat format, std::int32_t bglOffset) {
    // Layout 1 keeps no entry code before its main code.
    if (format <= 1 || format >= std::size(kLayouts)) return -1;
    const std::int32_t fixed = LayoutOf(format).codeOffset;
    return fixed != 0 ? fixed : bglOffset;
}

ListingRequest MakeListingRequest(const ModelSession& s, const std::string& sourcePath, ListingMode mode) {
    ListingRequest r;
    r.modelPath = s.modelPath;
    r.sourcePath = sourcePath;
    r.sourceName = SourceNameOf(sourcePath);
    r.mode = mode;
    r.labelCount = s.callsBeforePrune;
    const std::int64_t end = static_cast<std::int64_t>(s.bglOffset) + s.bglLength;
    const std::int64_t entry = EntryCodeStart(s.mdlFormat, s.bglOffset);
    std::int64_t start = s.firstPbhCallTarget;
    // A target that is no instruction the scan walked (inside one, or in
    // data) starts no main code either: its walk would read instructions
    // out of step with the scan's.
    const bool walked = std::find(s.commandOffsets.begin() + (s.commandOffsets.empty() ? 0 : 1), s.commandOffsets.end(),
                                  s.firstPbhCallTarget) != s.commandOffsets.end();
    if (entry < 0) start = s.bglOffset;
    else if (start < entry || start > end || (start < end && !walked)) start = entry;
    r.mainCodeStart = static_cast<std::int32_t>(start);
    r.mainCodeLength = static_cast<std::int32_t>(end - start);
    return r;
}

}  // namespace quorvel
