/*
 * Keeps state.labels sorted by CompareLabelNames, with searches starting past the first entry that
 * ResetLabelTable leaves in place. In the first pass, AddLabel inserts each name with its offset.
 * In the second pass, ResolveLabel reads a token, finds its offset with FindLabel (a binary
 * search) or takes a direct displacement, and appends the difference from the statement's base to
 * state.output.
 */
#include "library/assembler/label_table.hpp"

#include <algorithm>
#include <string>

#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {

namespace {

constexpr std::size_t kTooManyCallsWarningEntry = 4095;

void EnsureSentinel(AssemblyState& state) {
    if (state.labels.empty()) ResetLabelTable(state);
}

bool NameLess(const Tlbl& entry, std::string_view name) { return CompareLabelNames(entry.name, name) < 0; }

void AppendDisplacement(AssemblyState& state, std::int64_t value, int width) {
    auto v = static_cast<std::uint32_t>(value);
    // width/8 bytes, little-endian: 2 bytes for width 16 and 4 bytes for width 32.
    for (int i = 0; i < width / 8; ++i) state.output.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

int CompareLabelNames(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int AddLabel(AssemblyState& state, std::string_view name, std::int32_t offset) {
    EnsureSentinel(state);
    auto& labels = state.labels;
    // A name above the last one is appended without a search.
    int toLast = CompareLabelNames(name, labels.back().name);
    if (toLast == 0) return kErrDuplicateLabel;
    // Listings name their labels after increasing offsets, so appending is
    // the common path.
    auto at = labels.end();
    if (toLast < 0) {
        at = std::lower_bound(labels.begin() + 1, labels.end(), name, NameLess);
        if (at != labels.end() && at->name == name) return kErrDuplicateLabel;
    }
    // The size counts the first entry as well, so the check fails once kLabelCapacity labels are
    // held.
    if (labels.size() > kLabelCapacity) return kErrTooManyLabels;
    bool inserted = at != labels.end();
    labels.insert(at, Tlbl{std::string(name), offset});
    // Warns only on out-of-order insertions; the count shown excludes the first entry.
    if (inserted && labels.size() >= kTooManyCallsWarningEntry && state.ui)
        state.ui->ShowFileMessage(MessageKind::Error, "Too Many Calls/Jumps", state.preprocessedPath,
                                  "line " + std::to_string(state.reading.lineNumber) + ": " +
                                      std::to_string(labels.size() - 1) + " labels");
    return 0;
}

const Tlbl* FindLabel(const AssemblyState& state, std::string_view name) {
    // Fewer than two entries means the table holds no labels.
    if (state.labels.size() < 2) return nullptr;
    auto at = std::lower_bound(state.labels.begin() + 1, state.labels.end(), name, NameLess);
    if (at == state.labels.end() || at->name != name) return nullptr;
    return &*at;
}

int ResolveLabel(AssemblyState& state, std::int32_t base, int width) {
    std::string_view token = NextToken(state);
    if (!IsLabelReference(token)) return kErrUnknownCommand;
    std::int64_t displacement = 0;
    if (IsDirectDisplacement(token)) {
        auto direct = ParseDirectDisplacement(token);
        // RejectConversion logs the failure and sets errorCode, which is then returned.
        if (!direct.ok()) return RejectConversion(state, direct), state.errorCode;
        displacement = direct.value;
    } else {
        const Tlbl* label = FindLabel(state, token);
        if (!label) return kErrLabelNotFound;
        // For example, a label at 0x40 with base 0x10 gives 0x30.
        displacement = static_cast<std::int64_t>(label->offset) - base;
    }
    // Only the 16-bit width is range-checked; a 32-bit field keeps the low 32 bits.
    if (width == 16 && (displacement < -32768 || displacement > 32767)) return kErrOutOfRange;
    AppendDisplacement(state, displacement, width);
    return 0;
}

}  // namespace quorvel::library
