// Tolvane's texts (8-bit, paths in the system's ANSI code page, as callers
// pass them) as the wide texts the system's windows show.
#pragma once

#include <string>

namespace quorvel::win32 {

std::wstring AnsiToWide(const std::string& text);

}  // namespace quorvel::win32
