// The assembler's driver: one call assembles one source listing into a .bgl
// file beside it, reporting every error in AsmErr.log.
#pragma once

#include <string>
#include <string_view>

#include "common/ui_port.hpp"
#include "library/assembler/assembly_files.hpp"
#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// True when the process formats 1.0 with a decimal comma.
bool SystemUsesDecimalComma();

// Assembles a source text in memory: no file is read but the macro files
// the source names (in files.folder), none is written. The .bgl's bytes go
// to state.output, the log's lines to state.log (its first-pass line names
// files.preprocessed). True when the whole source assembled without error.
bool AssembleText(std::string_view source, const AssemblyFiles& files, UiPort& ui, AssemblyState& state);

// Assembles the source file: AssembleText's work, with the log, the
// preprocessed file and the .bgl written beside the source as they are
// made, so that memory stays small whatever the source's size. True only
// when the whole source assembled without error and the .bgl was written
// completely. A missing source touches no file. `ui` shows the one box the
// first pass may raise.
bool AssembleSource(const std::string& sourcePath, UiPort& ui);

// The same, leaving the state of the call for inspection (tests, the CLI);
// the log's lines go to its file, and to `echo` as well when it is given.
bool AssembleSource(const std::string& sourcePath, UiPort& ui, AssemblyState& state, const LogSink& echo = {});

}  // namespace quorvel::library
