// The state of one assembly: everything the driver, the preprocessor and both
// passes share. One record per call, passed explicitly, so the library can be
// called again and again without anything of one call reaching the next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.hpp"
#include "common/ui_port.hpp"
#include "library/assembler/text_scan.hpp"

namespace quorvel::library {

// Error codes a stage leaves in AssemblyState::errorCode.
inline constexpr int kErrUnknownCommand = -1;
inline constexpr int kErrParenthesisExpected = -2;
inline constexpr int kErrDuplicateLabel = -3;
inline constexpr int kErrAttributePM = -4;
inline constexpr int kErrAttributeAM = -5;
inline constexpr int kErrAutomaticVectors = -6;
inline constexpr int kErrInvalidDataTable = -7;
inline constexpr int kErrClosingQuotes = -8;
inline constexpr int kErrLibraryObjectId = -9;
inline constexpr int kErrUnknownNamedVariable = -10;
inline constexpr int kErrHexVariable = -11;
inline constexpr int kErrLabelNotFound = -12;
inline constexpr int kErrOutOfRange = -13;
inline constexpr int kErrAreaInstruction = -14;
inline constexpr int kErrRawBgl = -15;
// Codes of the passes' own checks (each has a message).
inline constexpr int kErrTooManyLabels = -16;   // the label table is full
inline constexpr int kErrBitmapName = -17;      // bitmap( name does not fit name.ext
inline constexpr int kErrReferencePoint = -20;  // preprocessor: a malformed refpoint(
// Number conversion errors of the second pass (they have no message text).
inline constexpr int kErrInvalidNumber = 1;
inline constexpr int kErrRangeCheck = 2;

// Message text for a code; empty for codes without a message.
std::string_view errorMessage(int code);

// One entry of the label table.
struct Tlbl {
    std::string name;  // as written, leading ":" included, lower case
    std::int32_t offset = 0;
};

// Entry 0 is a sentinel; labels take entries 1 .. kLabelCapacity.
inline constexpr std::size_t kLabelCapacity = 8192;

// Lines of one text file, read front to back: owned lines; the lines of a
// text the caller keeps alive, found as they are read (no copy and no index
// of the lines); or the lines of a file read in blocks, where a line's view
// is only valid until the next line is taken.
struct LineReader {
    std::vector<std::string> lines;
    std::size_t next = 0;  // lines taken so far
    // Set by ViewText: the lines are read from `text` instead of `lines`.
    bool fromText = false;
    std::string_view text{};
    std::size_t offset = 0;  // where the next line of `text` starts
    // Per line: true when it is known to be normalised already (trimmed;
    // lower case and blanks for tabs outside quotes).
    std::vector<bool> normalForm{};
    // Per line of `text`, when known: the offset of its line break, so that
    // reading the text twice does not search it twice.
    std::vector<std::uint32_t> lineEnds{};
    // Set by ViewBlocks: `text` is the window of these blocks, read on as
    // lines are taken; `refills` counts the windows read.
    FileBlocks* blocks = nullptr;
    std::uint64_t refills = 0;
    std::string taken{};  // Take()'s copy of a line of `text`

    // Reads the lines of `source` (split as SplitLines splits).
    void ViewText(std::string_view source);
    // The same for a file opened as blocks, which must outlive the reading.
    void ViewBlocks(FileBlocks& source);
    bool IsNormal(std::size_t line) const { return line < normalForm.size() && normalForm[line]; }
    bool AtEnd() const {
        if (!fromText) return next >= lines.size();
        return offset >= text.size() && (!blocks || blocks->AtEnd());
    }
    // The next line; empty text when there is none. Valid while the text or
    // the owned lines are (blocks: until the next line is taken).
    std::string_view TakeView() {
        if (AtEnd()) return {};
        ++next;
        if (!fromText) return lines[next - 1];
        std::size_t end = next <= lineEnds.size() ? lineEnds[next - 1] : FindLineEnd(text, offset);
        if (blocks && end + 1 >= text.size()) end = ReadOn(end);
        std::string_view line(text.data() + offset, end - offset);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        offset = end + 1;
        return line;
    }
    // The same as a string; a line of `text` is copied (valid until the next call).
    const std::string& Take();
    // Back to the first line (not for blocks).
    void Rewind() { next = 0, offset = 0; }

private:
    // The line reaching the window's end (or its CR, which may begin a CR LF)
    // is completed from the next blocks; returns its end in the new window.
    std::size_t ReadOn(std::size_t end);
};

// Splits text at CR LF, LF or a lone CR (a final line end adds no line).
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views on `text`.
std::vector<std::string_view> SplitLineViews(std::string_view text);

// What the tokenizer has not taken of a statement yet. The tokenizer moves a
// view along a line held in the state (no copy per token); a text assigned
// from outside is copied first, so it can be a temporary.
class StatementRest {
public:
    StatementRest() = default;
    StatementRest(const StatementRest& other) { *this = other; }
    StatementRest& operator=(const StatementRest& other) {
        if (this == &other) return *this;
        owned_ = other.owned_;
        view_ = other.ViewsOwned() ? std::string_view(owned_).substr(other.OwnedOffset(), other.view_.size())
                                   : other.view_;
        return *this;
    }
    // Keeps its own copy of the text.
    StatementRest& operator=(std::string_view text) {
        owned_.assign(text);
        view_ = owned_;
        return *this;
    }
    // Views text that outlives the statement (a line held in the state).
    void View(std::string_view text) { view_ = text; }
    void Clear() { view_ = {}; }

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }
    bool empty() const { return view_.empty(); }
    std::size_t size() const { return view_.size(); }
    std::size_t find(char c, std::size_t from = 0) const { return view_.find(c, from); }
    friend bool operator==(const StatementRest& a, std::string_view b) { return a.view_ == b; }

private:
    bool ViewsOwned() const {
        std::less<const char*> before;
        return !owned_.empty() && !before(view_.data(), owned_.data()) &&
               !before(owned_.data() + owned_.size(), view_.data());
    }
    std::size_t OwnedOffset() const { return static_cast<std::size_t>(view_.data() - owned_.data()); }

    std::string owned_;
    std::string_view view_;
};

// Macro invocations of one call: 0 is the source, 1 .. kMaxInvocations macros.
inline constexpr int kMaxInvocations = 30;
inline constexpr int kMacroParameterSlots = 16;  // 0 file name, 1..10 arguments

struct AssemblyState {
    // Line reading (tokenizer).
    std::string currentLine;         // normalised first line of the statement (ReadSourceLine)
    std::string_view statementLine;  // the first line the tokenizer reads: currentLine, or a
                                     // normalised line the reader holds (ReadNormalisedSourceLine)
    StatementRest statementRest;     // what the tokenizer has not taken yet: views the
                                     // statement's line, a continuation line or its own copy
    std::array<std::string, 2> continuationLines;  // the last two continuation lines read
    std::size_t continuationIndex = 0;             // the one statementRest may view
    LineReader input;           // the file being read: continuation lines come from here
    std::int32_t lineNumber = 0;

    // Errors.
    std::int32_t errorCount = 0;
    std::int32_t errorCode = 0;
    std::vector<std::string> log;  // lines of AsmErr.log, without line ends

    // Passes.
    std::int32_t locationCounter = 0;
    // Label table: labels[0] is the sentinel (" ", 0); labels.size() is the
    // next free entry (1 when empty). Sorted by name, bytes compared unsigned.
    std::vector<Tlbl> labels;
    std::int32_t areaLength = 0;
    std::vector<std::uint8_t> output;  // bytes of the .bgl, length prefix included
    std::vector<std::uint16_t> wordScratch;  // words an encoder collects before writing them

    // Preprocessor.
    bool lengthPrefix = false;
    std::int16_t headerState = 0;
    int invocationCounter = 0;
    std::array<std::array<std::string, kMacroParameterSlots>, kMaxInvocations + 2> macroParameters{};

    // Formatting.
    bool decimalComma = false;
    char padChar = ' ';

    // The one box the first pass may show ("Too Many Calls/Jumps"); may be null.
    UiPort* ui = nullptr;
};

// Sets every field to its start-of-call value (label table holds the sentinel).
void ResetAssemblyState(AssemblyState& state);

// Empties the label table down to its sentinel.
void ResetLabelTable(AssemblyState& state);

// Appends one line to the log.
void AppendLog(AssemblyState& state, std::string line);

// "Error in Line " + lineNumber + " -  ": the start of most error lines.
std::string ErrorLinePrefix(const AssemblyState& state);

}  // namespace quorvel::library
