// Writes a .mdl container of any of the eleven layouts around given code:
// the header bytes that identify the layout, the length field, the room and
// its zero fill, and (layout 11) a well-formed RIFF file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testkit {

struct ModelOptions {
    // Value stored in the length field; default: the code's size (layout 1
    // stores it less 28, as the layout does).
    std::optional<std::int32_t> lengthField;
    // Write a 0x0000 end word right after the code (inside the room).
    bool endWord = true;
    // Layout 1: the scale word at 5342.
    std::int16_t scaleExponent = 0;
    // Layout 11: put the code chunk 4 bytes later (at A + 72).
    bool riffLateCodeChunk = false;
    // Layout 11: the byte at A is not 'I'.
    bool riffBreakInfoTag = false;
    // Layouts 2, 3, 6, 7, 9: pad the file out to the layout's full room.
    bool fullRoom = true;
    // Model name written into layout 11's name chunk.
    std::string name = "sample";
};

// Code block start for a layout (layout 5 and 10 use the builder's own
// choice of descriptor position).
std::int32_t CodeOffsetFor(int layout);

// Offset of the 32-bit length field for a layout built by BuildModel.
std::int32_t LengthFieldOffsetFor(int layout, const std::vector<std::uint8_t>& model);

std::vector<std::uint8_t> BuildModel(int layout, const std::vector<std::uint8_t>& code,
                                     const ModelOptions& options = {});

// The RIFF chunk layout of a layout 11 model built here: top-level chunks
// inside "RIFF"/"MDL8", one of which ("BGL ") holds the code.
struct RiffChunk {
    std::string tag;
    std::uint32_t offset;  // of the tag
    std::uint32_t size;    // data bytes
};
std::vector<RiffChunk> ListRiffChunks(const std::vector<std::uint8_t>& model);

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quorvel::testkit
