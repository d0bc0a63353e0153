#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "input/code_scan.hpp"

namespace quorvel {

namespace {

// VertexList reals reach the whole 32-bit range: sums and differences of
// extents are taken in 64 bits and held at the limits.
std::int32_t Saturated(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void NormalisePartExtents(ModelSession& s) {
    s.minY = Saturated(std::abs(static_cast<std::int64_t>(s.minY)));
    const std::size_t count = s.parts.size();
    for (std::size_t k = 0; k < count; ++k) {
        PartRecord& p = s.parts[k];
        p.bottom = Saturated(static_cast<std::int64_t>(p.bottom) + s.minY);
        p.top = Saturated(static_cast<std::int64_t>(p.top) + s.minY);
        p.fore = Saturated(static_cast<std::int64_t>(s.maxZ) - p.fore);
        p.aft = Saturated(static_cast<std::int64_t>(s.maxZ) - p.aft);
    }
    // Insertion sort: equal distances keep their walk order.
    for (std::size_t k = 1; k < count; ++k) {
        PartRecord moving = s.parts[k];
        std::size_t at = k;
        while (at > 0 && s.parts[at - 1].fore > moving.fore) {
            s.parts[at] = s.parts[at - 1];
            --at;
        }
        s.parts[at] = moving;
    }
}

}  // namespace quorvel
