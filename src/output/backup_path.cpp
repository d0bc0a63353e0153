#include "output/backup_path.hpp"

#include "common/platform.hpp"

namespace quorvel {

std::string BackupPathOf(const std::string& path) {
    std::size_t nameStart = path.size();
    while (nameStart > 0 && !IsPathSeparator(path[nameStart - 1])) --nameStart;
    std::size_t dot = path.rfind('.');
    // A name without an extension gets one.
    if (dot == std::string::npos || dot < nameStart) return path + ".bak";
    return path.substr(0, dot + 1) + "bak";
}

}  // namespace quorvel
