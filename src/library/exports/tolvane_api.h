/* Tolvane's exported functions. Both take a zero-terminated 8-bit path the
   caller owns for the duration of the call (on Windows in the system's ANSI
   code page), and return a 16-bit boolean: -1 (all bits set) for true, 0 for
   false.

   On Windows both are exported by their plain names ("FnWriteBgl1", not
   "_FnWriteBgl1@4") and use the system's own calling convention, stdcall,
   which the 64-bit compilers ignore: a caller that binds them by name with
   GetProcAddress declares its function pointers with TOLVANE_CALL. */
#ifndef TOLVANE_API_H
#define TOLVANE_API_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(TOLVANE_BUILDING)
#    define TOLVANE_API __declspec(dllexport)
#  else
#    define TOLVANE_API __declspec(dllimport)
#  endif
#  define TOLVANE_CALL __stdcall
#else
#  define TOLVANE_API __attribute__((visibility("default")))
#  define TOLVANE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

TOLVANE_API int16_t TOLVANE_CALL FnCheckMdl(const char* path);
TOLVANE_API int16_t TOLVANE_CALL FnWriteBgl1(const char* path);

#ifdef __cplusplus
}
#endif

#endif
