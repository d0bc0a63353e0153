// What every piece of the listing writer needs to know about the listing in
// hand, and the small text pieces they all share (line end, label digits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_format.hpp"
#include "input/model_session.hpp"
#include "listing/listing_request.hpp"

namespace quorvel {

inline constexpr std::string_view kNewLine = "\r\n";

// The offsets of the instructions the scan walked, sorted for look-up.
class WalkedOffsets {
public:
    WalkedOffsets() = default;
    explicit WalkedOffsets(const ModelSession& s);
    bool Contains(std::int64_t offset) const;
    // The first walked offset after `offset`; INT64_MAX when there is none.
    std::int64_t NextAfter(std::int64_t offset) const;

private:
    std::vector<std::int32_t> sorted_;
};

// The label targets of the scan: entries 1 to TargetCount(), 0 beyond them.
class LabelTargets {
public:
    explicit LabelTargets(const ModelSession& s) : session_(&s) {}
    std::int32_t At(std::int64_t k) const;
    std::int32_t Count() const;
    // Index k with At(k) == offset, or 0 when no target is there.
    std::int64_t IndexOf(std::int64_t offset) const;

private:
    const ModelSession* session_;
};

// Places where the listing cannot give the model's code back: the first
// one, for the warning that names it, and how many there are.
struct InexactPlaces {
    std::int64_t firstOffset = -1;
    std::string firstWhat;
    int count = 0;

    void Add(std::int64_t offset, std::string what);
};

// The warning for a listing with inexact places; empty when there are none.
std::string InexactListingWarning(const InexactPlaces& places);

struct ListingContext {
    ListingMode mode = ListingMode::Standard;
    bool verticesOnePerLine = false;
    MdlFormat mdlFormat = 0;
    std::int32_t bglOffset = 0;
    const WalkedOffsets* walked = nullptr;
    const LabelTargets* targets = nullptr;
    // The stretch of code that assembles in one piece with the code being
    // written (the whole block in a standard listing; the entry code, or the
    // main code, of a master; the main code of a macro listing). A label
    // outside it would not give the displacement back.
    std::int64_t reachFrom = INT64_MIN;
    std::int64_t reachTo = INT64_MAX;
    // Where the writers note what they leave out (may be null).
    InexactPlaces* inexact = nullptr;

    bool MultiRes() const { return IsMultiRes(mode); }
    // Whether a reference to `target` may name its label: the listing
    // places one there, in the stretch that assembles with the reference.
    bool NamesLabel(std::int64_t target) const {
        if (target < reachFrom || target > reachTo) return false;
        return !targets || targets->IndexOf(target) != 0;
    }
};

inline void NewLine(std::string& out) { out += kNewLine; }

// The label digits of a target: at least 6 upper-case hexadecimal digits,
// then "@" in the multi-resolution listings. Offsets are shown as their
// 32-bit pattern.
inline void AppendLabelDigits(std::string& out, std::int64_t target, const ListingContext& c) {
    AppendHexUpper(out, static_cast<std::uint32_t>(target), 6);
    if (c.MultiRes()) out += '@';
}

// A label line: ":L" and the label digits.
inline void AppendLabelLine(std::string& out, std::int64_t target, const ListingContext& c) {
    out += ":L";
    AppendLabelDigits(out, target, c);
    NewLine(out);
}

}  // namespace quorvel
