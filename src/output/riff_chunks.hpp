// The chunk structure of a RIFF file (layout 11 models): a "RIFF" chunk
// whose data begin with a four-letter form type, followed by chunks of tag,
// 32-bit little-endian size and data, each padded to an even length.
// "RIFF" and "LIST" chunks nest: their data are a form type and chunks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"

namespace quorvel {

struct RiffChunkInfo {
    std::string tag;
    std::uint32_t headerOffset = 0;  // of the tag
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t extent = 0;        // header, data and pad: the distance to the next chunk
    int parent = -1;                 // index of the enclosing container, -1 for the outermost
    bool isContainer = false;
};

struct RiffWalk {
    bool wellFormed = false;
    std::vector<RiffChunkInfo> chunks;  // in file order, the outermost "RIFF" first
};

// Walks every chunk. Not well-formed: no "RIFF" at the start, a chunk that
// runs past its container or the file, nesting deeper than is sensible.
// Bytes after the outermost chunk are allowed and not walked.
RiffWalk WalkRiff(Bytes file);

// A copy of the file in which the data of the plain chunk whose data start
// at dataOffset are replaced by newData: that chunk's size, and the size of
// every container around it, change with it, and everything after the chunk
// moves with it; every other chunk is kept byte for byte. A chunk that
// closed a container of odd size without its pad byte gets one when the
// container is written anew. Nothing when the file is not well-formed or no
// such chunk exists (a "RIFF" or "LIST" chunk is never replaced).
std::optional<std::vector<std::uint8_t>> ReplaceRiffChunkData(Bytes file, std::uint32_t dataOffset, Bytes newData);

}  // namespace quorvel
