// Texts of the shell as the Windows API's. The shell's texts are 8-bit: a
// path is spelled in the ANSI code page, as the rest of the Windows build
// and Tolvane's exports take it; the windows speak UTF-16.
#pragma once

#include <string>

namespace quorvel::win32 {

std::wstring ToWide(const std::string& text);
// A text for the shell; a character the code page cannot spell becomes its
// default character ("?"): right for captions, wrong for paths.
std::string FromWide(const std::wstring& text);
// A path for the shell: where its name cannot be spelled in the code page,
// the file's short name when the file system has one, else nothing (the
// path could only name some other file).
bool PathFromWide(const std::wstring& path, std::string& text);

}  // namespace quorvel::win32
