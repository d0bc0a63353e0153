// The location fields of a model as an open leaves them, for callers that
// write models without opening them in the program (the command line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/identify.hpp"
#include "input/model_session.hpp"

namespace quorvel {

// The final layout of a match: layout 3 becomes 6 or 7 by the FSDS byte at
// 4102, as the code scan settles it.
MdlFormat SettledLayout(Bytes file, const LayoutMatch& match);

// Layouts that differ only in that byte share one container shape.
bool SameContainerShape(MdlFormat a, MdlFormat b);

enum class ModelLocationError { None, CannotOpen, NotRecognised };

// Fills modelPath, modelDir, modelName, mdlFormat, bglOffset, bglLength and
// maxDataLength from the file at path, reading only what identification
// needs.
ModelLocationError LoadModelLocation(ModelSession& s, const std::string& path);

// A whole model file for a command that rewrites it. A file larger than
// any model is refused unread. On failure `message` is the text to show
// and `reason` what the system (or the size) says.
struct ModelFileRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string message;
    std::string reason;
};
ModelFileRead ReadModelFile(const std::string& path);

}  // namespace quorvel
