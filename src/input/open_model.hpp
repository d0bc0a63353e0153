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

// The first half of that: identifies the model at path from the few bytes
// that takes and reads it from its start up to a little past its code block
// (nothing more when identification fails). The session's location fields
// are filled and every message shown; a bad block end runs the checker, the
// file closed by then. Nothing: the open stops here.
std::optional<std::vector<std::uint8_t>> IdentifyAndReadModel(ModelSession& s, const std::string& path, UiPort& ui,
                                                              const CheckerCall& runChecker);

// The same, when only the session is wanted.
bool OpenModel(ModelSession& s, const std::string& path, UiPort& ui, const CheckerCall& runChecker);

// What an open does after a successful scan: maxDataLength from the final
// layout, two blanks before every standard texture name, the parts
// normalised and the night textures looked for. False: the night-texture
// check could not be made (a message has been shown; mdlFormat is 0).
bool PrepareScannedModel(ModelSession& s, UiPort& ui);
// The part of that which asks nothing: maxDataLength, the blanks, the parts.
void ArrangeScannedModel(ModelSession& s);

// The same for a model file already read into memory (bytes is the file at
// path from its start): a caller that goes on to list the model works on the
// same bytes the scan saw.
bool OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui,
                    const CheckerCall& runChecker);

// How many bytes from the start of the file the scan and the listing of a
// model may read: the block's end and the longest instruction beyond it.
std::uint64_t ModelBytesNeeded(const LayoutMatch& match);

}  // namespace quorvel
