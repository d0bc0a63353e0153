// Opening a model: read the file once, recognise its layout, scan its code
// and prepare the session as the main window shows it.
#pragma once

#include <string>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/identify.hpp"
#include "input/model_session.hpp"

namespace quorvel {

// Reads the file, identifies it, scans the code, sets maxDataLength from the
// final layout, prefixes every standard texture name with two blanks (as the
// texture list box shows them), normalises the parts and looks for night
// textures. False: the open failed and a message has been shown.
bool OpenModel(ModelSession& s, const std::string& path, UiPort& ui, const CheckerCall& runChecker);

// What an open does after a successful scan: maxDataLength from the final
// layout, two blanks before every standard texture name, the parts
// normalised and the night textures looked for. False: the night-texture
// check could not be made (a message has been shown; mdlFormat is 0).
bool PrepareScannedModel(ModelSession& s, UiPort& ui);

// The same for a model file already read into memory (bytes is the whole
// file at path): a caller that goes on to list the model works on the same
// bytes the scan saw.
bool OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui,
                    const CheckerCall& runChecker);

}  // namespace quorvel
