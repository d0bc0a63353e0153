/*
 * Pairs the polygons of two drawings in two passes. The first pairs faces of the same kind at
 * exactly the same vertex positions, finding candidates through a hash of those same values. The
 * second pairs what is left, kind by kind in drawing order. Each polygon ends with one state, each
 * paired new polygon records its old partner, and the counts are taken from the two state vectors
 * at the end.
 */
#include "view/face_changes.hpp"

#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "common/text_format.hpp"

namespace quorvel {

namespace {

// Colour, texture and part play no part; only the instruction kind and the vertex positions, in
// order and compared exactly, with no tolerance.
bool SamePlace(const DrawnPolygon& a, const DrawnPolygon& b) {
    if (a.code != b.code || a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const Vec3 p = a.vertices[i].at, q = b.vertices[i].at;
        if (p.x != q.x || p.y != q.y || p.z != q.z) return false;
    }
    return true;
}

std::size_t PlaceHash(const DrawnPolygon& p) {
    std::size_t h = p.code;
    // The hash mixes exactly the fields SamePlace compares; two places that collide are told apart
    // because SamePlace is checked again for every candidate.
    auto mix = [&h](double v) { h = h * 1000003u ^ std::hash<double>{}(v); };
    for (const DrawnVertex& v : p.vertices) mix(v.at.x), mix(v.at.y), mix(v.at.z);
    return h;
}

}  // namespace

FaceChanges CompareFaces(const Drawing& before, const Drawing& after) {
    FaceChanges c;
    c.before.assign(before.polygons.size(), FaceChange::Removed);
    c.after.assign(after.polygons.size(), FaceChange::Added);
    c.partnerBefore.assign(after.polygons.size(), std::nullopt);

    // The same face where it was: the first old face at that place not yet
    // taken, whatever became of the code around it.
    std::unordered_map<std::size_t, std::vector<std::size_t>> byPlace;
    // Filled from the last index down, so each bucket holds its earliest old face at the back,
    // where the backward scan below looks first.
    for (std::size_t i = before.polygons.size(); i-- > 0;) byPlace[PlaceHash(before.polygons[i])].push_back(i);
    for (std::size_t j = 0; j < after.polygons.size(); ++j) {
        auto found = byPlace.find(PlaceHash(after.polygons[j]));
        if (found == byPlace.end()) continue;
        auto& candidates = found->second;  // the earliest last
        for (std::size_t k = candidates.size(); k-- > 0;) {
            const std::size_t i = candidates[k];
            if (!SamePlace(before.polygons[i], after.polygons[j])) continue;
            c.before[i] = c.after[j] = FaceChange::Same;
            c.partnerBefore[j] = i;
            // Removing the taken index keeps one old face from being paired twice when several new
            // faces share its place.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }

    // The rest, kind by kind in the order drawn.
    std::map<std::uint16_t, std::vector<std::size_t>> leftBefore;
    for (std::size_t i = 0; i < before.polygons.size(); ++i)
        if (c.before[i] == FaceChange::Removed) leftBefore[before.polygons[i].code].push_back(i);
    std::map<std::uint16_t, std::size_t> taken;
    for (std::size_t j = 0; j < after.polygons.size(); ++j) {
        if (c.after[j] != FaceChange::Added) continue;
        const std::uint16_t code = after.polygons[j].code;
        auto left = leftBefore.find(code);
        // n counts the old faces of this kind already paired here, so the n-th unpaired new face
        // of a kind takes the n-th unpaired old one. With two old leftovers of one kind and one
        // new, the first old face is Moved and the second stays Removed.
        std::size_t& n = taken[code];
        if (left == leftBefore.end() || n >= left->second.size()) continue;
        const std::size_t i = left->second[n++];
        c.before[i] = c.after[j] = FaceChange::Moved;
        c.partnerBefore[j] = i;
    }

    for (FaceChange f : c.before) c.removed += f == FaceChange::Removed;
    for (FaceChange f : c.after) c.added += f == FaceChange::Added, c.moved += f == FaceChange::Moved;
    return c;
}

std::string DescribeFaceChanges(const FaceChanges& changes) {
    if (changes.Unchanged()) return "No face changed";
    // The noun goes with the first number only: "1 face added, 2 moved".
    std::string text;
    const std::pair<std::size_t, const char*> counts[] = {
        {changes.added, "added"}, {changes.removed, "removed"}, {changes.moved, "moved"}};
    for (const auto& [n, what] : counts) {
        if (n == 0) continue;
        const bool first = text.empty();
        if (!first) text += ", ";
        text += Format("%d", {static_cast<long long>(n)});
        if (first) text += n == 1 ? " face" : " faces";
        text += ' ';
        text += what;
    }
    return text;
}

}  // namespace quorvel
