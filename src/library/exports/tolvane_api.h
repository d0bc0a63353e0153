/* Tolvane's exported functions. Both take a zero-terminated 8-bit path the
   caller owns for the duration of the call, and return a 16-bit boolean:
   -1 (all bits set) for true, 0 for false. */
#ifndef TOLVANE_API_H
#define TOLVANE_API_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(TOLVANE_BUILDING)
#    define TOLVANE_API __declspec(dllexport)
#  else
#    define TOLVANE_API __declspec(dllimport)
#  endif
#else
#  define TOLVANE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

TOLVANE_API int16_t FnCheckMdl(const char* path);
TOLVANE_API int16_t FnWriteBgl1(const char* path);

#ifdef __cplusplus
}
#endif

#endif
