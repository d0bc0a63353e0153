#include "library/assembler/line_reader.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvel::library {

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Lower case and tabs as blanks over n bytes, in a loop the compiler turns
// into vector instructions.
void LowerCase(char* d, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(d[i]);
        c = c == '\t' ? ' ' : c;
        c |= static_cast<unsigned char>(static_cast<unsigned char>(c - 'A') < 26) << 5;
        d[i] = static_cast<char>(c);
    }
}

// Where c first stands in d[from, n); n when it does not.
std::size_t Find(const char* d, std::size_t from, std::size_t n, char c) {
    if (from >= n) return n;
    const void* at = std::memchr(d + from, c, n - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - d) : n;
}

// Where the line holding d[at] ends: its first CR or LF, or n.
std::size_t LineEndFrom(const char* d, std::size_t at, std::size_t n) {
    const std::size_t lineFeed = Find(d, at, n, '\n');
    return Find(d, at, lineFeed, '\r');
}

// Whether nothing but blanks and control characters stands before d[at] in
// its line (d starts at a line's start).
bool FirstInItsLine(const char* d, std::size_t at) {
    while (at > 0 && IsControlOrBlank(d[at - 1]) && !IsLineEnd(d[at - 1])) --at;
    return at == 0 || IsLineEnd(d[at - 1]);
}

// Where the next line that begins with ";" (a comment) begins, from
// d[from] on; n for none. A ";" inside a line is an ordinary character.
std::size_t NextCommentLine(const char* d, std::size_t from, std::size_t n) {
    std::size_t at = Find(d, from, n, ';');
    while (at < n && !FirstInItsLine(d, at)) at = Find(d, at + 1, n, ';');
    return at;
}

// Normalises whole lines where they stand: d[0, n) starts at a line's start
// and ends at a line's end. Every byte goes to lower case and every tab to
// a blank, in long runs, except in the lines that begin with ";" (comments)
// and in quoted runs (a quote up to the next quote or the line's end),
// which stay as written. (Blanks and tabs that trimming drops are changed
// too; nothing reads them.)
void NormaliseLines(char* d, std::size_t n) {
    std::size_t i = 0;
    // The next of each at or after i; n for none.
    std::size_t comment = NextCommentLine(d, 0, n);
    std::size_t quote = Find(d, 0, n, '"');
    while (i < n) {
        if (comment < i) comment = NextCommentLine(d, i, n);
        if (quote < i) quote = Find(d, i, n, '"');
        const std::size_t stop = std::min(comment, quote);
        LowerCase(d + i, stop - i);
        if (stop == n) return;
        const std::size_t lineEnd = LineEndFrom(d, stop, n);
        if (stop == comment) {
            i = lineEnd;
            continue;
        }
        const std::size_t close = Find(d, stop + 1, lineEnd, '"');
        i = close < lineEnd ? close + 1 : lineEnd;
    }
}

// The line d[b, e) without the characters of code 32 or less at its ends.
std::string_view Trimmed(const char* d, std::size_t b, std::size_t e) {
    while (b < e && IsControlOrBlank(d[b])) ++b;
    while (e > b && IsControlOrBlank(d[e - 1])) --e;
    return std::string_view(d + b, e - b);
}

}  // namespace

std::string NormaliseLine(std::string_view rawLine) {
    std::string line(rawLine);
    NormaliseLines(line.data(), line.size());
    return std::string(Trimmed(line.data(), 0, line.size()));
}

LineReader::LineReader(std::string_view text) : block_(text.begin(), text.end()), filled_(block_.size()) {}

bool LineReader::Open(const std::string& path, std::string* reason, std::size_t blockSize) {
    *this = LineReader();
    ended_ = false;
    blockSize_ = std::max<std::size_t>(blockSize, 2);
    if (file_.OpenForReading(path, &reason_)) return true;
    if (reason) *reason = reason_;
    ended_ = true;
    return false;
}

void LineReader::Refill() {
    if (ended_) return;
    const std::size_t tail = filled_ - next_;  // the start of a line not taken yet
    // Blocks keep their size; a line longer than half a block doubles it,
    // so that however long the line, its bytes are copied a bounded number
    // of times.
    const std::size_t size = tail < blockSize_ / 2 ? blockSize_ : 2 * tail;
    const std::size_t want = size - tail;
    if (taken_) {
        // Lines of this block are in use: it is kept, and reading goes on
        // in another one.
        std::vector<char> fresh = std::move(spare_);
        spare_.clear();
        if (fresh.size() < size) fresh.resize(size);
        if (tail > 0) std::memcpy(fresh.data(), block_.data() + next_, tail);
        held_.push_back(std::move(block_));
        block_ = std::move(fresh);
        taken_ = false;
    } else {
        if (tail > 0) std::memmove(block_.data(), block_.data() + next_, tail);
        if (block_.size() < size) block_.resize(size);
    }
    next_ = 0;
    filled_ = tail;
    normalised_ = 0;
    lineFeed_ = kUnknown;
    auto got = file_.ReadAt(fileOffset_, block_.data() + tail, want);
    if (!got) {
        failed_ = true;
        reason_ = LastSystemErrorText();
        ended_ = true;
        return;
    }
    fileOffset_ += *got;
    filled_ += *got;
    if (*got < want) ended_ = true;
}

bool LineReader::AtEnd() {
    while (next_ >= filled_ && !ended_) Refill();
    return next_ >= filled_;
}

void LineReader::NormaliseAhead() {
    // Up to the block's last line end: the line after it may go on in the
    // next block.
    std::size_t end = filled_;
    if (!ended_)
        while (end > normalised_ && !IsLineEnd(block_[end - 1])) --end;
    NormaliseLines(block_.data() + normalised_, end - normalised_);
    normalised_ = end;
}

std::string_view LineReader::Take() {
    for (;;) {
        const char* base = block_.data();
        if (lineFeed_ == kUnknown || lineFeed_ < next_) {
            // Searched once per line feed, so that a text whose lines end in
            // a lone CR is still read in one sweep.
            lineFeed_ = Find(base, next_, filled_, '\n');
        }
        const std::size_t end = Find(base, next_, lineFeed_, '\r');
        // A line needs more of the file when its end is not in the block, or
        // when it ends in a CR whose LF may be the next block's first byte.
        const bool complete = end < filled_ && (base[end] == '\n' || end + 1 < filled_);
        if (!complete && !ended_) {
            Refill();
            continue;
        }
        if (next_ >= filled_) return {};
        if (end >= normalised_) NormaliseAhead();
        std::size_t after = end;
        if (end < filled_) after += base[end] == '\r' && end + 1 < filled_ && base[end + 1] == '\n' ? 2 : 1;
        const std::size_t begin = next_;
        next_ = after;
        taken_ = true;
        ++linesTaken_;
        return Trimmed(base, begin, end);
    }
}

void LineReader::Release() {
    taken_ = false;
    if (held_.empty()) return;
    spare_ = std::move(held_.back());
    held_.clear();
}

void LineReader::Rewind() {
    Release();
    next_ = 0;
    linesTaken_ = 0;
    lineFeed_ = kUnknown;
    if (!file_.IsOpen()) return;  // a text in memory: normalised already
    filled_ = 0;
    normalised_ = 0;
    fileOffset_ = 0;
    ended_ = false;
    failed_ = false;
}

}  // namespace quorvel::library
