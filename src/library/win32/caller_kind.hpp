// Whether Tolvane was loaded by a windowed program. The answer comes from
// the program's own file as the system mapped it: the subsystem its image
// header names. A windowed program gets windows; a console program (the
// command-line tool, a batch caller) gets its console, even when a display
// is there, so that nothing it runs unattended waits for a click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvel::win32 {

// The subsystem word of a mapped program image (its first `size` bytes at
// `image`); nothing when the bytes are not a well-formed image header.
std::optional<std::uint16_t> ImageSubsystem(const std::uint8_t* image, std::size_t size);

// True when the process's program is a windowed (GUI subsystem) program.
bool CallerIsWindowedProgram();

}  // namespace quorvel::win32
