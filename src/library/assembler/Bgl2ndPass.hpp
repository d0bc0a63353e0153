// Second pass: encodes every statement into state.output.
#pragma once

#include <string_view>

#include "library/assembler/assembly_state.hpp"

namespace quorvel::library {

// Encodes one statement of the preprocessed file, appending its bytes to
// state.output and advancing state.locationCounter. Non-zero when accepted;
// 0 when rejected, with state.errorCode set (0 reads as "Unknown Command").
int SecondPassStatement(AssemblyState& state, char firstChar, std::string_view keyword);

}  // namespace quorvel::library
