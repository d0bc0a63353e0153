// The few things that differ between Windows and POSIX systems. Everything
// platform-specific lives behind these functions (platform.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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
// Such a text in UTF-8, for formats that are UTF-8 (JSON): on Windows read
// through the ANSI code page; elsewhere the bytes as they are.
std::string Utf8FromSystemText(const std::string& text);
#ifdef _WIN32
// Such a text as the system's wide text, through the ANSI code page.
std::wstring WideFromAnsi(const std::string& text);
#endif

// The system's temporary folder, ending in the separator (the checker's log
// and other scratch files go here).
std::string TemporaryFolder();

// The folder of the running program, ending in the separator.
std::string ProgramFolder();

// Folder part of a path without a trailing separator, and the name part.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
bool IsPathSeparator(char c);
// The text with the separator appended when it does not end in one (an
// empty text gets one too).
std::string WithTrailingSeparator(std::string folder);

// File name of the shared library as the platform spells it.
std::string TolvaneLibraryFileName();

// The user's own configuration folder, ending in the separator: %APPDATA% on
// Windows, $XDG_CONFIG_HOME (or ~/.config) elsewhere. Empty when the system
// names none.
std::string UserConfigFolder();

// Whether a new file can be created in the folder.
bool FolderIsWritable(const std::string& folder);

// The roots of the file system: the drives on Windows ("C:\"), "/" elsewhere.
std::vector<std::string> DriveRoots();

// The text the system gives for an error number (errno).
std::string SystemErrorText(int errorNumber);

// A program to start as a process of its own, shown normally and not waited
// for. `parameters` is one command line as Windows takes it; on a POSIX
// system it is split into arguments by the same rules (SplitParameters). A
// ".exe" starts through the `wine` found on the PATH on a POSIX system.
// `environment` adds to (or replaces in) the inherited environment.
struct ProgramStart {
    std::string program;
    std::string parameters;
    std::string workingDir;  // empty: the current folder
    std::vector<std::pair<std::string, std::string>> environment;
};

// Whether a program was started, and when not, why not in the user's words.
struct StartResult {
    bool started = false;
    std::string reason;
    explicit operator bool() const { return started; }
};

// Started only when the process really was: a missing program, a missing
// working folder, no wine for a ".exe" or a failed exec are not, each with
// its reason.
StartResult StartProgram(const ProgramStart& start);

// A Windows command line split into arguments: blanks and tabs separate,
// double quotes group (and may stand inside an argument), \" is a literal
// double quote, every other backslash is itself. "" gives an empty argument.
std::vector<std::string> SplitParameters(const std::string& parameters);

// The full path of a program found in the folders of PATH.
std::optional<std::string> FindProgramOnPath(const std::string& name);

// Whether the file can be opened for reading with nobody else holding it
// open for writing (on Windows: opened without sharing). POSIX systems have
// no such lock; there it means the file can be opened for reading.
bool OpenableExclusively(const std::string& path);

// A shared library loaded by path for as long as the object lives.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& path);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    bool Loaded() const { return handle_ != nullptr; }
    // The exported symbol, or null.
    void* Symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace quorvel
