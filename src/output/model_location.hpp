// The location fields of a model as an open leaves them, for callers that
// write models without opening them in the program (the command line).
#pragma once

#include <string>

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
// maxDataLength from the file at path.
ModelLocationError LoadModelLocation(ModelSession& s, const std::string& path);

}  // namespace quorvel
