// The preprocessor: turns the source listing into the preprocessed text that
// both passes read (comments dropped, macros expanded, the source dialect's
// statements rewritten into the assembler's own forms).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// Takes the preprocessed file's text a piece at a time; false when it cannot.
using TextSink = std::function<bool(std::string_view)>;

// Preprocesses the source's lines into the preprocessed file's text, handed
// to `out` in pieces as it is made, so that it is never held whole.
// `folder` is the source's folder ending in the separator; relative macro
// file names are looked up there. Writes error and order lines to the log,
// raises state.errorCount and sets state.lengthPrefix. Writes no file
// itself. False when `out` refused a piece (it is not offered more).
bool Preprocess(AssemblyState& state, const std::string& folder, LineReader& source, const TextSink& out);

// The same for a source text in memory: the preprocessed file's text.
std::string PreprocessText(AssemblyState& state, const std::string& folder, std::string_view source);

// Replaces, for n = 1..10, the first "%n" in text by parameter n of the
// invocation ("%1" directly followed by "0" is not "%1").
std::string SubstituteParameters(const AssemblyState& state, int invocation, std::string text);

}  // namespace quorvel::library
