// Feeds arbitrary bytes through identification, the code scan and the
// listing writer in all three modes, in memory: every step must end, stay
// inside the bytes and either list or report. The listing gets the file only
// up to the end of the code block: it must never read past it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    Bytes file(data, size);
    quorvel::CollectingUi ui;
    ModelSession s;
    if (!IdentifyModelBytes(s, "fuzz.mdl", file)) return 0;
    if (ScanModelCode(s, file, ui)) return 0;
    if (!s.parts.empty()) NormalisePartExtents(s);
    const std::vector<std::uint8_t> upToBlockEnd(data, data + static_cast<std::size_t>(s.bglOffset) + s.bglLength);
    for (ListingMode mode : {ListingMode::Standard, ListingMode::MultiResMaster, ListingMode::MultiResMacro}) {
        ListingRequest r = MakeListingRequest(s, "fuzz.scx", mode);
        r.verticesOnePerLine = mode == ListingMode::MultiResMaster;
        ListingText t = BuildSourceListing(s, r, upToBlockEnd, ui);
        if (t.outcome == ListingText::Outcome::Failed && !t.text.empty()) __builtin_trap();
    }
    return 0;
}
