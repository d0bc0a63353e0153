// What the main window hands to the listing writer, and what the writer
// hands back for the window to show.
#pragma once

#include <cstdint>
#include <string>

#include "input/model_session.hpp"

namespace quorvel {

enum class ListingMode : std::uint8_t { Standard, MultiResMaster, MultiResMacro };
enum class LengthUnits : std::uint8_t { Feet, Metres };

struct ListingRequest {
    std::string modelPath;
    std::string sourcePath;
    std::string sourceName;           // file name without folder, cut at its first "."
    std::int32_t mainCodeStart = 0;   // offset where the main aircraft code begins
    std::int32_t mainCodeLength = 0;  // bytes from mainCodeStart to the end of the block
    ListingMode mode = ListingMode::Standard;
    LengthUnits units = LengthUnits::Feet;
    bool verticesOnePerLine = false;  // textured polygons: one vertex per line
    std::int32_t labelCount = 0;      // the "Calls" figure: targets found before pruning
};

// The texts the window shows after the writer returns. An empty text means
// "leave as it is".
struct ListingStatus {
    enum class Outcome : std::uint8_t {
        Written,  // a new listing is in place
        Failed,   // a message has been shown; nothing was written
    };
    Outcome outcome = Outcome::Failed;
    std::string statusText;   // status panel 1
    std::string sourceLabel;  // the source label (Label8)
    // A listing written that will not assemble back to the model's code
    // unchanged: the warning that names the place (ListingText::warning).
    std::string warning;
};

inline bool IsMultiRes(ListingMode m) { return m != ListingMode::Standard; }

// sourceName of a path: the name without its folder, cut at its first "."
// and trimmed of blanks and control characters.
std::string SourceNameOf(const std::string& sourcePath);

// First offset of the entry code for a layout; -1 for layouts without one
// (0 and 1). Layouts 5, 10 and 11 start it at bglOffset.
std::int64_t EntryCodeStart(MdlFormat format, std::int32_t bglOffset);

// A request filled from an opened session. The main code starts at the first
// PBHCall's target; a model whose first PBHCall target is not an instruction
// the scan walked inside the block after the entry code start (no PBHCall at
// all, a stale value, a target inside an instruction), and every layout
// without entry code, is listed whole as main code.
ListingRequest MakeListingRequest(const ModelSession& s, const std::string& sourcePath, ListingMode mode);

}  // namespace quorvel
