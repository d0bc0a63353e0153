// The fixed parts of a listing around the code: the file header block (the
// assembler's "Set(" lines, texture lists, structure table) and the command
// usage table at the end.
#pragma once

#include <string>

#include "input/model_session.hpp"
#include "listing/listing_request.hpp"

namespace quorvel {

// The header block of the full and master listings, up to and including the
// structure table.
void WriteFileHeaderBlock(std::string& out, const ModelSession& s, const ListingRequest& r);

// The "Set( BUF n )" figure for a code length.
int BufferSizeFor(std::int32_t bglLength);

void WriteUsageTable(std::string& out, const ModelSession& s);

}  // namespace quorvel
