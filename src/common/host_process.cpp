/*
 * Answers which folder holds a piece of loaded code and whether a library is already loaded, loads
 * libraries for the rest of the run, and finds their symbols. Each of these uses the Windows
 * module calls or the POSIX dl calls, chosen at compile time.
 */
#include "common/host_process.hpp"

#include "common/platform.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace quorvel {

#ifdef _WIN32

std::string FolderOfCodeAt(const void* address) {
    HMODULE module = nullptr;
    // The unchanged-refcount flag finds the module without taking a reference, so nothing needs to
    // be freed.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return std::string();
    char path[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    // A result that fills the buffer may have been cut short, so it gives empty instead.
    if (n == 0 || n >= MAX_PATH) return std::string();
    return WithTrailingSeparator(FolderOf(std::string(path, n)));
}

bool LibraryLoaded(const char* fileName) { return GetModuleHandleA(fileName) != nullptr; }  // never loads it

void* LoadLibraryForGood(const std::string& path) { return LoadLibraryA(path.c_str()); }

void* SymbolOf(void* library, const char* symbol) {
    return library ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), symbol)) : nullptr;
}

#else

std::string FolderOfCodeAt(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
    std::string path = info.dli_fname;
    if (path.find('/') == std::string::npos) return std::string();  // a bare name: the program itself
    return WithTrailingSeparator(FolderOf(path));
}

bool LibraryLoaded(const char* fileName) {
    void* library = dlopen(fileName, RTLD_LAZY | RTLD_NOLOAD);  // a handle only to one already loaded
    if (library == nullptr) return false;
    dlclose(library);  // the count the question took
    return true;
}

// RTLD_NOW resolves every symbol at load, so a missing one fails here. RTLD_NODELETE keeps the
// library mapped even if a handle to it is closed later.
void* LoadLibraryForGood(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); }

void* SymbolOf(void* library, const char* symbol) { return library ? dlsym(library, symbol) : nullptr; }

#endif

}  // namespace quorvel
