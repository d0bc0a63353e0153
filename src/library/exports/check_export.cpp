// The C exports of Tolvane. No exception crosses this boundary; results are
// 16-bit booleans (-1 true, 0 false).
#include <cstdint>

#include "library/tolvane_api.h"

extern "C" {

TOLVANE_API std::int16_t FnCheckMdl(const char* path) {
    (void)path;
    return 0;
}

}
