// The parts of a code block that are data rather than instructions, written
// as raw data statements that assemble back to the same bytes: the inline
// tables behind a Jump, the layout data blocks of the word 0x0002, regions
// the walk cannot decode, and the crash octree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_reader.hpp"
#include "listing/instruction_decode.hpp"
#include "listing/listing_context.hpp"

namespace quorvel {

// Each writer appends its lines and returns the offset after the data, or
// nothing when the data does not lie wholly inside the file (nothing is
// appended then).

// Interpolation (0x0000), translation (0x0001) or rotation (0x0003) table at
// offset. jumpTarget is the target of the Jump before it; a translation table
// with one row runs up to there (bytes past its row are written raw).
std::optional<std::int64_t> WriteDataTable(std::string& out, Bytes file, std::uint16_t firstWord,
                                           std::int64_t offset, std::int64_t jumpTarget);

// Layout 8: the block from offset up to the next label at end.
std::optional<std::int64_t> WriteLayout8Block(std::string& out, Bytes file, std::int64_t offset, std::int64_t end);

// Layout 11: the 10-byte interpolate table after a Jump.
std::optional<std::int64_t> WriteLayout11Interpolate(std::string& out, Bytes file, std::int64_t offset);

// An undecodable region after a Jump, from offset up to (not including) the
// Jump's target, which must lie beyond offset.
std::optional<std::int64_t> WriteInvalidDataTable(std::string& out, Bytes file, std::int64_t offset,
                                                  std::int64_t jumpTarget);

// Interpolate (0x9E) whose displacement is 0.
void WriteZeroInterpolate(std::string& out, const DecodedInstruction& d);

// CrashOctTree (0xB0); one whose node count does not fill its length exactly
// is written as raw words. False when a real has no text that reads back
// (not finite): the caller then writes the instruction as raw words.
bool WriteCrashOctTree(std::string& out, const DecodedInstruction& d, const ListingContext& c);

// Turns the lines appended since `from` into comment lines (";" before each).
void CommentOutFrom(std::string& out, std::size_t from);

// Bytes as raw 16-bit words ("    dwx( 000D 0010 ... )", at most 16 words a
// line); an odd last byte goes on a "    Dbd( n )" line.
void WriteRawWords(std::string& out, Bytes bytes);

}  // namespace quorvel
