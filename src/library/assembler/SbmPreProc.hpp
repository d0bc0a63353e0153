// The preprocessor: turns the source listing into the preprocessed text that
// both passes read (comments dropped, macros expanded, the source dialect's
// statements rewritten into the assembler's own forms).
#pragma once

#include <string>
#include <string_view>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// The preprocessed file: its text, lines ended by CR LF, and the same lines
// as the passes read them.
struct PreprocessedSource {
    std::string text;
    LineReader lines;
};

// Preprocesses the source text. `folder` is the source's folder ending in
// the separator; relative macro file names are looked up there. Writes
// error and order lines to state.log, raises state.errorCount and sets
// state.lengthPrefix. Writes no file.
PreprocessedSource PreprocessText(AssemblyState& state, const std::string& folder, std::string_view source);

// Replaces, for n = 1..10, the first "%n" in text by parameter n of the
// invocation ("%1" directly followed by "0" is not "%1").
std::string SubstituteParameters(const AssemblyState& state, int invocation, std::string text);

}  // namespace quorvel::library
