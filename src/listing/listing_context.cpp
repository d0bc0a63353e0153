/*
 * Builds the look-up helpers the listing writers share over a ModelSession: sorted walked offsets,
 * label target indexes, and the tally of inexact places with the warning that names the first one.
 * Both the walked list and the target list leave entry 0 out and count their entries from index 1.
 */
#include "listing/listing_context.hpp"

#include <algorithm>

namespace quorvel {

WalkedOffsets::WalkedOffsets(const ModelSession& s) {
    std::int64_t last = static_cast<std::int64_t>(s.commandOffsets.size()) - 1;
    // With offsets {x, 40, 10}, only 40 and 10 are kept, and they sort to 10, 40. Fewer than two
    // entries leave the list empty.
    if (last >= 1) sorted_.assign(s.commandOffsets.begin() + 1, s.commandOffsets.begin() + last + 1);
    std::sort(sorted_.begin(), sorted_.end());
}

bool WalkedOffsets::Contains(std::int64_t offset) const {
    // An offset outside the 32-bit range cannot be a stored entry, so it answers false before the
    // narrowing cast.
    if (offset < INT32_MIN || offset > INT32_MAX) return false;
    return std::binary_search(sorted_.begin(), sorted_.end(), static_cast<std::int32_t>(offset));
}

std::int64_t WalkedOffsets::NextAfter(std::int64_t offset) const {
    auto it = std::upper_bound(sorted_.begin(), sorted_.end(), offset,
                               [](std::int64_t a, std::int32_t b) { return a < static_cast<std::int64_t>(b); });
    return it == sorted_.end() ? INT64_MAX : *it;
}

void InexactPlaces::Add(std::int64_t offset, std::string what) {
    // Only the first place is recorded; later ones just raise count.
    if (count++ == 0) {
        firstOffset = offset;
        firstWhat = std::move(what);
    }
}

std::string InexactListingWarning(const InexactPlaces& places) {
    if (places.count == 0) return {};
    std::string text = "This listing will not assemble back to the model's code unchanged: " + places.firstWhat +
                       " at Hex Offset $H";
    AppendHexUpper(text, static_cast<std::uint32_t>(places.firstOffset), 4);
    if (places.count > 1) {
        text += " (and ";
        AppendDecimal(text, places.count - 1);
        text += places.count == 2 ? " more place)" : " more places)";
    }
    return text;
}

std::int32_t LabelTargets::Count() const {
    return session_->TargetCount();
}

std::int32_t LabelTargets::At(std::int64_t k) const {
    if (k < 1 || k > Count()) return 0;
    return session_->targetOffsets[static_cast<std::size_t>(k)];
}

std::int64_t LabelTargets::IndexOf(std::int64_t offset) const {
    std::int32_t n = Count();
    if (n < 1) return 0;
    auto first = session_->targetOffsets.begin() + 1;
    auto last = session_->targetOffsets.begin() + n + 1;
    auto it = std::lower_bound(first, last, offset,
                               [](std::int32_t a, std::int64_t b) { return static_cast<std::int64_t>(a) < b; });
    // The index counts from the vector's start, so it matches At(k), and 0 cannot be a match.
    if (it == last || *it != offset) return 0;
    return (it - session_->targetOffsets.begin());
}

}  // namespace quorvel
