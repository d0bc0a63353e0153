// Numbers shown to the user in the main window's labels, grouped as the
// user's locale groups thousands. Files never use this: they keep the fixed
// rules of the format texts.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// The thousands separator of the user's locale (the environment's, as the
// program was started); "," where that locale does not group digits (the C
// locale), as the format rules give it.
char UserThousandsSeparator();

// "%9.0n" of value with the user's thousands separator.
std::string UserThousands(std::int64_t value);

}  // namespace quorvel
