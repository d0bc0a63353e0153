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

#include "common/ui_port.hpp"
#include "library/assembler/line_reader.hpp"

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

// Takes one line of the log, without its line end, as it is written.
using LogSink = std::function<void(std::string_view)>;

// Macro invocations of one call: 0 is the source, 1 .. kMaxInvocations macros.
inline constexpr int kMaxInvocations = 30;
inline constexpr int kMacroParameterSlots = 16;  // 0 file name, 1..10 arguments

// Where reading stands in the text being read: the part of the state that
// the tokenizer needs, apart from the passes' own. The views are into the
// lines of `input`.
struct SourceReading {
    LineReader* input = nullptr;     // the text being read: continuation lines come from here
    std::string_view currentLine;    // the first line of the statement (ReadSourceLine)
    std::string_view statementRest;  // what the tokenizer has not taken of the statement yet
    std::int32_t lineNumber = 0;     // lines read so far; error lines report it
};

struct AssemblyState {
    SourceReading reading;

    // Errors.
    std::int32_t errorCount = 0;
    std::int32_t errorCode = 0;
    // The lines of AsmErr.log, without line ends: handed to logSink as they
    // come when one is set (so that a log of any length is never held
    // whole), else kept here.
    std::vector<std::string> log;
    LogSink logSink;

    // Passes.
    std::int32_t locationCounter = 0;
    // Label table: labels[0] is the sentinel (" ", 0); labels.size() is the
    // next free entry (1 when empty). Sorted by name, bytes compared unsigned.
    std::vector<Tlbl> labels;
    std::int32_t areaLength = 0;
    // Bytes of the .bgl, length prefix included, not yet handed to the file.
    std::vector<std::uint8_t> output;

    // Preprocessor.
    bool lengthPrefix = false;
    std::int16_t headerState = 0;
    int invocationCounter = 0;
    // The strings start empty; an initializer "{}" here crashes clang 14.
    std::array<std::array<std::string, kMacroParameterSlots>, kMaxInvocations + 2> macroParameters;

    // Formatting.
    bool decimalComma = false;
    char padChar = ' ';

    // The one box the first pass may show ("Too Many Calls/Jumps"); may be null.
    UiPort* ui = nullptr;
    // The file whose lines the passes read, named in that box.
    std::string preprocessedPath;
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
