// What a library learns about the process it was loaded into: the folder
// its own file lies in, and whether the process holds a given global
// variable of another library (without linking that library).
#pragma once

#include <string>

namespace quorvel {

// The folder of the shared library or program that holds `address` (a
// function of that library), ending in the separator; empty when unknown.
std::string FolderOfCodeAt(const void* address);

// The address of a global symbol that a library already loaded into this
// process exports, or null. `moduleName` names that library where the system
// looks symbols up per library (Windows); elsewhere every library loaded
// globally is searched.
void* LoadedSymbol(const char* moduleName, const char* symbol);

// Loads a library by path and keeps it loaded for the rest of the run (a
// library that made windows or registered types is never unloaded); null
// when it cannot be loaded. Loading the same path again gives the same
// library.
void* LoadLibraryForGood(const std::string& path);
void* SymbolOf(void* library, const char* symbol);

}  // namespace quorvel
