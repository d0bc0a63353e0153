// The preprocessor: turns the source listing into the preprocessed text that
// both passes read (comments dropped, macros expanded, the source dialect's
// statements rewritten into the assembler's own forms).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// The preprocessed file: its text, lines ended by CR LF (unless a sink took
// it), and the same lines as the passes read them.
struct PreprocessedSource {
    std::string text;
    LineReader lines;
    bool fileWritten = true;  // false when the sink refused a piece of the text
};

// Takes the preprocessed file's text a piece at a time; false when it cannot.
using TextSink = std::function<bool(std::string_view)>;

// Preprocesses the source text. `folder` is the source's folder ending in
// the separator; relative macro file names are looked up there. Writes
// error and order lines to state.log, raises state.errorCount and sets
// state.lengthPrefix. The file's text goes to `fileText` in pieces when it
// is given, so that it is never held whole; otherwise it is kept in the
// result. Writes no file itself.
PreprocessedSource PreprocessText(AssemblyState& state, const std::string& folder, std::string source,
                                  const TextSink& fileText = {});

// Replaces, for n = 1..10, the first "%n" in text by parameter n of the
// invocation ("%1" directly followed by "0" is not "%1").
std::string SubstituteParameters(const AssemblyState& state, int invocation, std::string text);

}  // namespace quorvel::library
