// The preprocessor: turns the source listing into the preprocessed text that
// both passes read (comments dropped, macros expanded, the source dialect's
// statements rewritten into the assembler's own forms).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

struct PreprocessResult {
    bool sourceRead = false;          // false: the source could not be read at all
    std::vector<std::string> lines;  // the preprocessed file, one entry per line
};

// The preprocessed file as one text: every line ends in CR LF, and no line
// holds a CR or LF of its own.
struct PreprocessedText {
    bool sourceRead = false;       // false: the source could not be read at all
    std::string text;              // the .ppf file's bytes
    std::vector<bool> normalForm;  // per line: already as ReadSourceLine normalises it
    std::vector<std::uint32_t> lineEnds;  // per line: the offset of its CR LF in text (the
                                          // first lines only, in a text beyond 4 GB)
};

// The lines of a preprocessed text, as views on its text.
std::vector<std::string_view> LineViews(const PreprocessedText& pre);

// Preprocesses the source at sourcePath into one text (no copy per line).
PreprocessedText PreprocessToText(AssemblyState& state, const std::string& folder, const std::string& sourcePath);

// Preprocesses the source at sourcePath. `folder` is the source's folder
// ending in the separator; relative macro file names are looked up there.
// Writes error and order lines to state.log, raises state.errorCount and
// sets state.lengthPrefix. Writes no file.
PreprocessResult Preprocess(AssemblyState& state, const std::string& folder, const std::string& sourcePath);

// Replaces, for n = 1..10, the first "%n" in text by parameter n of the
// invocation ("%1" directly followed by "0" is not "%1").
std::string SubstituteParameters(const AssemblyState& state, int invocation, std::string text);

}  // namespace quorvel::library
