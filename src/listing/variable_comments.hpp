// The writer's own comment texts for the variables that conditions test.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// Appends the IfVarRange text ("if Wheels (0 = up; 16384 = Down)", or
// "if Unidentified Variable #" and the number).
void AppendRangeVariableText(std::string& out, std::uint16_t variable);

// The same for IfInF, whose propeller text differs.
void AppendRealRangeVariableText(std::string& out, std::uint16_t variable);

// Appends the IfVarAnd comment line without its line end.
void AppendMaskVariableComment(std::string& out, std::uint16_t variable);

}  // namespace quorvel
