// The model checker's walk over a model held in memory: which of its three
// layouts the file has, the header lines, and the step-by-step walk of the
// code that looks for the word where the code really ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/byte_source.hpp"
#include "input/mdl_format.hpp"

namespace quorvel::travik {

// The checker's own layout numbers (not MdlFormat values).
inline constexpr int kStateFs98 = 1;
inline constexpr int kStateAafConv98 = 2;
inline constexpr int kStateAnimator = 3;

struct CheckerLayout {
    int state = kStateFs98;
    bool markerFound = false;
    std::int64_t codeStart = LayoutOf(4).codeOffset;                 // S
    std::int64_t lengthFieldOffset = LayoutOf(4).lengthFieldOffset;  // of the 32-bit length field
    std::string_view logName;
};

// The first of the three layouts whose marker word is found; without any
// marker, state 1 with its offsets and markerFound false.
CheckerLayout FindCheckerLayout(ByteSource& file);
CheckerLayout FindCheckerLayout(Bytes file);

// How a walk ended.
enum class WalkEnd {
    NotWalked,             // no marker word: header lines only
    TerminatedCorrectly,   // the end word sits right after the counted block
    EarlyEnd,              // an end word after a Return or 0x0001: the length is wrong
    PastExpectedEnd,       // unknown words ran more than 50 bytes beyond the expected end
    EndOfFile,             // the file ended before any of the above
};

struct WalkResult {
    CheckerLayout layout;
    std::int32_t length = 0;          // L, as stored
    std::int64_t expectedEnd = 0;     // B = S + L
    WalkEnd end = WalkEnd::NotWalked;
    std::vector<std::string> lines;   // the log, one entry per line (a walk of bytes in memory)
    bool correctLengthOffered = false;  // CorrBtn
    bool firstTerminatorOffered = false;  // TermEarlier
    // Expected end minus the offset of the end word found (negative when the
    // end word lies beyond the expected end). Kept wider than the 32-bit
    // field so that a hostile length cannot overflow it.
    std::int64_t shortfall = 0;
    std::int64_t endWordOffset = 0;         // of the end word that decided
    std::int32_t firstTerminatorLength = 0;  // first invalid terminator minus S
    bool bitmapRemarkLogged = false;
};

// Takes the log a line at a time as the walk writes it.
using LogSink = std::function<void(std::string line)>;

// Checks the model: header lines, then the walk from S. Always ends, never
// reads outside the file, and reads it front to back, so a file source
// holds only its window. The log goes to `log` line by line; the result's
// lines stay empty.
WalkResult WalkModel(ByteSource& file, const LogSink& log);

// The same for bytes in memory, with every line of the log in the result.
WalkResult WalkModel(Bytes file);

// The length the "Correct File Length Data" repair gives a stored length.
std::int64_t CorrectedLength(std::int64_t storedLength, const WalkResult& walk);

}  // namespace quorvel::travik
