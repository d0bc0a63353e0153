// The checker's two repairs. Each rewrites only the 4-byte length field of
// a model; the rest of the file is left byte for byte as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/platform_files.hpp"
#include "library/checker/travik_walk.hpp"

namespace quorvel::travik {

enum class LengthRepair {
    ToEndWord,          // "Correct File Length Data": V - shortfall
    ToFirstTerminator,  // "Reset Length to First Terminator"
};

// The repair of the model at path that `checked` (a walk of the file
// `checkedFile`) offers. Under the writers' lock the file is measured
// again, and the field is written only when the locked file is the one
// checked and its walk still offers the same repair: a model replaced or
// changed since the check (by another writer, another repair) is refused,
// never given a length measured on other bytes. False, with the reason,
// when the file cannot be opened for writing, is refused so, or the new
// value cannot be written and read back.
bool RepairLengthField(const std::string& path, std::optional<FileIdentity> checkedFile, const WalkResult& checked,
                       LengthRepair repair, std::string* reason = nullptr);

}  // namespace quorvel::travik
