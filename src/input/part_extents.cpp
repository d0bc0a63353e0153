#include <cstdlib>

#include "input/code_scan.hpp"

namespace quorvel {

void NormalisePartExtents(ModelSession& s) {
    s.minY = s.minY < 0 ? -s.minY : s.minY;
    const std::size_t count = std::min(s.parts.size(), static_cast<std::size_t>(std::max(s.partCount, 0)));
    for (std::size_t k = 0; k < count; ++k) {
        PartRecord& p = s.parts[k];
        p.bottom += s.minY;
        p.top += s.minY;
        p.fore = s.maxZ - p.fore;
        p.aft = s.maxZ - p.aft;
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
