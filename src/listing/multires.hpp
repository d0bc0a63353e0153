// The pieces of the multi-resolution listings: the master's preamble that
// picks a drawing by visual size, and the macro listing's header.
#pragma once

#include <cstdint>
#include <string>

#include "input/model_session.hpp"
#include "listing/listing_context.hpp"
#include "listing/listing_request.hpp"

namespace quorvel {

// The master's macro file base: sourcePath up to and including its first
// "." followed by "scz" (".scz" appended when the path has no ".").
std::string MacroFileBase(const std::string& sourcePath);

void WriteMasterPreamble(std::string& out, const ModelSession& s, const ListingRequest& r);

// Writes the macro header and moves labelCursor past the labels before the
// main code, placing the one at its start.
void WriteMacroHeader(std::string& out, const ModelSession& s, const ListingRequest& r, const ListingContext& c,
                      std::int64_t& labelCursor);

}  // namespace quorvel
