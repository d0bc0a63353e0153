// First pass: sizes every statement and fills the label table.
#pragma once

#include <string_view>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// Processes one statement of the preprocessed file (the line is already in
// state.reading.currentLine / statementRest). Advances state.locationCounter by the
// statement's size. Non-zero when accepted (9 label, 1 comment, 2
// instruction); 0 when rejected, with state.errorCode set.
int FirstPassStatement(AssemblyState& state, char firstChar, std::string_view keyword);

}  // namespace quorvel::library
