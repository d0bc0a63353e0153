// What a library learns about the process it was loaded into: the folder
// its own file lies in, and whether the process has loaded another library
// (without linking or loading that library).
#pragma once

#include <string>

namespace quorvel {

// The folder of the shared library or program that holds `address` (a
// function of that library), ending in the separator; empty when unknown.
std::string FolderOfCodeAt(const void* address);

// Whether a library of that file name (its soname elsewhere than Windows)
// is loaded into this process already. It is never loaded by the question.
bool LibraryLoaded(const char* fileName);

// Loads a library by path and keeps it loaded for the rest of the run (a
// library that made windows or registered types is never unloaded); null
// when it cannot be loaded. Loading the same path again gives the same
// library.
void* LoadLibraryForGood(const std::string& path);
void* SymbolOf(void* library, const char* symbol);

}  // namespace quorvel
