// The source text of one decoded instruction: every line, blank, sign and
// digit count of the listing dialect, by the operand form the instruction
// table gives the instruction. Jump (0x0D), the data table words and
// the layout forms of 0x0002 are written by the listing walk and the data
// table writers, not here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_reader.hpp"
#include "listing/instruction_decode.hpp"
#include "listing/listing_context.hpp"

namespace quorvel {

// Appends the text of d and returns the offset of the next instruction
// (d.offset + d.length).
std::int64_t FormatInstruction(std::string& out, const DecodedInstruction& d, const ListingContext& c);

// Decodes the instruction at offset and formats it; empty (nothing appended)
// when the code has no length rule or the instruction runs past the file.
std::optional<std::int64_t> FormatInstructionAt(std::string& out, Bytes file, std::int64_t offset,
                                                const ListingContext& c);

}  // namespace quorvel
