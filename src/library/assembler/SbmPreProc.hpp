// The preprocessor: turns the source listing into the preprocessed text that
// both passes read (comments dropped, macros expanded, the source dialect's
// statements rewritten into the assembler's own forms).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where a line of the preprocessed file came from: a line of the source or
// of a macro file (files[file], line counted from 1).
struct PreprocessedOrigins {
    std::vector<std::string> files;  // the source first, then each macro file met
    struct Line {
        std::size_t file = 0;
        std::size_t line = 0;
    };
    std::vector<Line> lines;  // one per line of the preprocessed file
};

// Preprocesses the source at sourcePath as the assembler does, keeping
// nothing but where each line of the preprocessed file came from: no file is
// written, no log kept. Nothing when the source cannot be read.
std::optional<PreprocessedOrigins> PreprocessedLineOrigins(const std::string& sourcePath);

// Replaces, for n = 1..10, the first "%n" in text by parameter n of the
// invocation ("%1" directly followed by "0" is not "%1").
std::string SubstituteParameters(const AssemblyState& state, int invocation, std::string text);

}  // namespace quorvel::library
