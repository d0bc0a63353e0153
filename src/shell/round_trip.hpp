// The round trip: list a model, assemble the listing, and compare the code
// that comes back with the model's own code block, byte for byte.
#pragma once

#include <cstdint>
#include <string>

#include "listing/listing_request.hpp"

namespace quorvel {

struct RoundTripResult {
    enum class Outcome : std::uint8_t { Identical, Different, Failed };
    Outcome outcome = Outcome::Failed;
    std::string step;    // Failed: "open", "list", "assemble" or "compare"
    std::string reason;  // Failed: why; Different: where and what
    std::int64_t firstDifference = -1;  // absolute file offset in the model
    std::string listingPath;            // kept for inspection
    // The listing's own warning that it will not give the code back
    // unchanged (empty when it gives no such warning).
    std::string listingWarning;
};

// Runs the round trip of one model in `scratchDir` (which must exist): the
// listing, its preprocessed file, the .bgl and AsmErr.log are left there.
// Standard listings are compared over the whole code block; macro listings
// over the main code (assembled through a one-line master that invokes
// them); master listings over the entry code and the full-resolution code.
RoundTripResult RunRoundTrip(const std::string& modelPath, ListingMode mode, const std::string& scratchDir);

// One line for a result: "identical", "different at ..." or "failed (step): reason".
std::string DescribeRoundTrip(const RoundTripResult& r);

}  // namespace quorvel
