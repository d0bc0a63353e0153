// The code of a small but real-looking aircraft, used for the bundled sample
// models and as a realistic fixture.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvel::testkit {

struct SampleOptions {
    std::uint16_t scaleExponent = 8;   // 256 units per metre
    bool withLoadBitmap = true;        // FS2000-style texture
    int extraParts = 0;                // more fuselage sections, for size
};

std::vector<std::uint8_t> BuildSampleAircraftCode(const SampleOptions& options = {});

}  // namespace quorvel::testkit
