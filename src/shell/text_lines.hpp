// The lines of a text file as the shell reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// CR LF, LF and a lone CR each end a line; a last line without an end
// counts too.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace quorvel
