// The few things that differ between Windows and POSIX systems. Everything
// platform-specific lives behind these functions (platform.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// The path separator: '\\' on Windows, '/' elsewhere.
char PathSeparator();

// Paths are 8-bit texts throughout, as the library's callers pass them: on
// Windows in the system's ANSI code page, elsewhere the file system's own
// bytes. NativePath turns such a text into a std::filesystem::path (on
// Windows through the ANSI code page, which the standard library alone does
// not use), PathText turns a path back into text; on Windows a name the code
// page cannot spell is given in its short 8.3 form where the volume has one.
std::filesystem::path NativePath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

// The system's temporary folder, ending in the separator (the checker's log
// and other scratch files go here).
std::string TemporaryFolder();

// The folder of the running program, ending in the separator.
std::string ProgramFolder();

// Folder part of a path without a trailing separator, and the name part.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
bool IsPathSeparator(char c);

// File name of the shared library as the platform spells it.
std::string TolvaneLibraryFileName();

// Starts a program as a separate process without waiting for it; a ".exe"
// goes through wine on a POSIX system when wine is installed. True when the
// process was started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDir);

// A hint that the memory at data, about to be filled once front to back, is
// large: where the system offers large pages for it, it takes them, which
// saves a page fault per 4 KB. Nothing else changes; a no-op elsewhere.
void AdviseLargeBuffer(void* data, std::size_t size);

}  // namespace quorvel
