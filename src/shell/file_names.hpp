// File names as the target system compares them: without regard to case.
// Windows does so itself; elsewhere the folder is searched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/file_io.hpp"

namespace quorvel {

// FindFileIgnoringCase lives with the other file calls (common/file_io.hpp).
inline bool FileExistsIgnoringCase(const std::string& path) { return FindFileIgnoringCase(path).has_value(); }

// The existing subfolder of `folder` whose name equals `name` without
// regard to case; the name as written when there is none.
std::string SubfolderIgnoringCase(const std::string& folder, const std::string& name);

bool EqualIgnoringCase(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view text);

// Whether a file name matches a mask such as "*.?af;*.bmp" ("*" any run,
// "?" one character, ";" between alternatives), without regard to case.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace quorvel
