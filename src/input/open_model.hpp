// Opening a model: identify it from the few bytes that takes, read the file
// up to a little past its code block, scan the code and prepare the session
// as the main window shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/identify.hpp"
#include "input/model_session.hpp"

namespace quorvel {

// Identifies the model at path, reads it from its start up to the end of
// its code block and as far beyond as the longest instruction could reach,
// scans the code, sets maxDataLength from the final layout, prefixes every
// standard texture name with two blanks (as the texture list box shows
// them), normalises the parts and looks for night textures. The bytes read
// are returned: the listing is made from the bytes the scan saw. Nothing:
// the open failed and a message has been shown.
std::optional<std::vector<std::uint8_t>> OpenModelFile(ModelSession& s, const std::string& path, UiPort& ui,
                                                       const CheckerCall& runChecker);

// The same, when only the session is wanted.
bool OpenModel(ModelSession& s, const std::string& path, UiPort& ui, const CheckerCall& runChecker);

// The same for a model file already read into memory (bytes is the file at
// path from its start).
bool OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui,
                    const CheckerCall& runChecker);

// How many bytes from the start of the file the scan and the listing of a
// model may read: the block's end and the longest instruction beyond it.
std::uint64_t ModelBytesNeeded(const LayoutMatch& match);

}  // namespace quorvel
