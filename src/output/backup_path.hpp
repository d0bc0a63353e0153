// Backup names: the file's name with its extension replaced by "bak", in the
// same folder (cessna.mdl gives cessna.bak, plane.old.mdl plane.old.bak).
#pragma once

#include <string>

namespace quorvel {

std::string BackupPathOf(const std::string& path);

}  // namespace quorvel
