// The views of the shell's modal windows on Windows, as the program shows
// them (win_ports.hpp's ModalViews).
#pragma once

#include "win32/win_ports.hpp"

namespace quorvel::win32 {

ModalViews NativeModalViews();

}  // namespace quorvel::win32
