// The pieces of the multi-resolution listings: the master's preamble that
// picks a drawing by visual size, and the macro listing's header.
#pragma once

#include <cstdint>
#include <string>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"
#include "listing/listing_context.hpp"
#include "listing/listing_request.hpp"

namespace quorvel {

// The master's macro file base: sourcePath up to and including its first
// "." followed by "scz" (".scz" appended when the path has no ".").
std::string MacroFileBase(const std::string& sourcePath);

// Length of the main code a macro listing writes: layouts 6 and 7 leave out
// a shadow, a Points list of 80 points (486 bytes) that is the last
// instruction of the walk. A word 0x001A there that is not such a list (data
// inside another instruction, a shorter list with code after it) keeps the
// code whole.
std::int64_t MacroMainCodeLength(const ModelSession& s, const ListingRequest& r, Bytes file);

void WriteMasterPreamble(std::string& out, const ModelSession& s, const ListingRequest& r);

// Writes the macro header and moves labelCursor past the labels before the
// main code, placing the one at its start.
void WriteMacroHeader(std::string& out, const ModelSession& s, const ListingRequest& r, const ListingContext& c,
                      std::int64_t& labelCursor);

}  // namespace quorvel
