// The assembler's one way of reading lines: from a text in memory or from a
// file read in blocks, each line normalised as a statement reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform_files.hpp"

namespace quorvel::library {

// A raw line as the reader gives it: trimmed of characters of code 32 or
// below and, unless it is a comment, in lower case with tabs as blanks
// outside quoted runs.
std::string NormaliseLine(std::string_view rawLine);

// The lines of a text, each normalised (see NormaliseLine) where it stands.
// Lines end at CR LF, LF or a lone CR; a final line end adds no line.
//
// A file is read a block at a time, so that a text of any size is never
// held whole. A line taken, and every token taken from it, stays valid
// until Release(): the reader keeps each block that a line in use lies in
// until then. The passes release at the start of each statement, so a
// statement that runs over many lines stays whole while it is read.
class LineReader {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    LineReader() = default;
    // The lines of a text in memory.
    explicit LineReader(std::string_view text);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    LineReader(LineReader&&) = default;
    LineReader& operator=(LineReader&&) = default;

    // The lines of the file at path, read `blockSize` bytes at a time. False,
    // with the system's reason, when it cannot be opened for reading.
    bool Open(const std::string& path, std::string* reason = nullptr, std::size_t blockSize = kBlockSize);

    // Whether every line has been taken (may read the next block to know).
    bool AtEnd();
    // The next line; empty when there is none.
    std::string_view Take();
    // The lines taken so far are no longer used: their room may be reused.
    void Release();
    // Back to the first line.
    void Rewind();
    // How many lines have been taken: the number of the last one, from 1.
    std::size_t LinesTaken() const { return linesTaken_; }

    // A read of the file failed: the lines ended there.
    bool Failed() const { return failed_; }
    const std::string& FailureReason() const { return reason_; }

private:
    // Reads the next block after the part of a line not taken yet, or
    // finds the end of the file.
    void Refill();
    // Normalises the block's whole lines from normalised_ on.
    void NormaliseAhead();

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    // Bytes [0, filled_) read; the next line starts at next_. Vectors, not
    // strings: a vector keeps its bytes where they are when it is moved.
    std::vector<char> block_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    std::size_t lineFeed_ = kUnknown;  // the first LF at or after next_, filled_ for none
    std::size_t normalised_ = 0;       // the lines before this are normalised
    bool taken_ = false;               // a line of block_ is in use: read on into another block
    std::vector<std::vector<char>> held_;  // earlier blocks with lines in use
    std::vector<char> spare_;              // a block released, for the next one
    NativeFile file_;
    std::uint64_t fileOffset_ = 0;  // where the next block of the file starts
    std::size_t blockSize_ = kBlockSize;
    bool ended_ = true;  // nothing more to read (a text in memory has nothing)
    bool failed_ = false;
    std::size_t linesTaken_ = 0;
    std::string reason_;
};

}  // namespace quorvel::library
