// What new code changes in what a model draws: its faces paired with the
// faces of the code the model holds now. A face of the new code drawn where
// a face of the old one is, by the same kind of instruction, is the same
// face; what is left is paired by kind in the order the code draws it (the
// n-th such face of a kind in the old code with the n-th in the new), and a
// pair found so has moved; a face left without a partner was added or
// removed. Offsets take no part: every instruction after an edit moves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "view/drawing.hpp"

namespace quorvel {

enum class FaceChange : std::uint8_t { Same, Added, Removed, Moved };

struct FaceChanges {
    std::vector<FaceChange> before;  // by polygon of the old drawing: Same, Removed or Moved
    std::vector<FaceChange> after;   // by polygon of the new drawing: Same, Added or Moved
    // By polygon of the new drawing: the old polygon it is paired with.
    std::vector<std::optional<std::size_t>> partnerBefore;
    std::size_t added = 0, removed = 0, moved = 0;
    bool Unchanged() const { return added == 0 && removed == 0 && moved == 0; }
};

FaceChanges CompareFaces(const Drawing& before, const Drawing& after);

// "3 faces added, 1 removed, 4 moved", naming only what there is;
// "No face changed" when nothing did.
std::string DescribeFaceChanges(const FaceChanges& changes);

}  // namespace quorvel
