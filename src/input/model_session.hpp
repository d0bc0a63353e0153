// The record of the one opened model: where its code block is, and what the
// code scan found in it. Identification fills the location fields, the scan
// the rest; the listing writer and the output commands only read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// Container layouts of a .mdl file (0: not recognised).
using MdlFormat = std::uint8_t;

struct PartRecord {
    std::int32_t offset = 0;      // offset of the drawing-list instruction
    std::int32_t pointCount = 0;
    std::int32_t top = 0;         // largest Y
    std::int32_t bottom = 0;      // smallest Y
    std::int32_t starboard = 0;   // largest X
    std::int32_t port = 0;        // smallest X
    std::int32_t fore = 0;        // largest Z
    std::int32_t aft = 0;         // smallest Z
};

// Fixed capacities of the scan's tables; exceeding one ends the open.
inline constexpr std::int32_t kMaxCommands = 65535;       // commandOffsets 1..65535
inline constexpr std::int32_t kMaxTargets = 4095;         // targetOffsets 1..4095
inline constexpr std::int32_t kMaxParts = 1025;
inline constexpr std::int32_t kMaxVertices = 21001;
inline constexpr std::int32_t kMaxTextureNames = 256;
inline constexpr std::int32_t kMaxNightTextures = 64;

struct ModelSession {
    // Location (identification).
    std::string modelPath;
    std::string modelDir;    // without a trailing separator
    std::string modelName;
    MdlFormat mdlFormat = 0;
    MdlFormat newMdlFormat = 0;
    std::int32_t bglOffset = 0;
    std::int32_t bglLength = 0;
    std::int16_t scaleExponent = 0;
    bool endTestPassed = false;

    // Scale (scan).
    std::int32_t scaleUnitsPerMetre = 0;
    float scaleUnitsPerFoot = 0;
    std::int32_t firstPbhCallTarget = 0;

    // Walk tables (scan); the offset tables are 1-based (entry 0 unused).
    std::vector<std::int32_t> commandOffsets;  // every instruction walked, in walk order
    std::int32_t opcodeCounts[256] = {};
    std::vector<std::int32_t> targetOffsets;   // label targets, strictly ascending
    std::int32_t callsBeforePrune = 0;  // TargetCount() when pruning began ("Calls")

    // The next free index of commandOffsets: instructions walked plus one.
    std::int32_t CommandCount() const { return static_cast<std::int32_t>(commandOffsets.size()); }
    // The index of the last label target.
    std::int32_t TargetCount() const {
        return targetOffsets.empty() ? 0 : static_cast<std::int32_t>(targetOffsets.size()) - 1;
    }

    // Parts and extents (scan).
    std::vector<PartRecord> parts;
    std::int32_t maxPartPoints = 0;
    std::int32_t minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    std::int32_t minY = 0;   // 32 bits: |-32768| must fit once it is made positive

    // Texture lists as the list boxes hold them: heading first, then the
    // names sorted without regard to case.
    std::vector<std::string> standardTextures;
    std::vector<std::string> bitmapTextures;
    std::string textureDir;

    std::int32_t maxDataLength = 0;
    std::int32_t bglFileLength = 0;
};

}  // namespace quorvel
