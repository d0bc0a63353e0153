// Opening a model: identify it from the few bytes that takes, read the file
// up to a little past its code block, scan the code and prepare the session
// as the main window shows it. How an open ended is returned for the caller
// to present; `ui` is for what the open asks or warns of on its way (the
// walk's warnings, the night-texture folder).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/identify.hpp"
#include "input/model_session.hpp"
#include "input/open_result.hpp"

namespace quorvel {

// A model's bytes from its start, as far as the scan and the listing read,
// and how the open went.
struct ModelRead {
    OpenResult result;
    std::vector<std::uint8_t> bytes;
};

// Identifies the model at path, reads it from its start up to the end of
// its code block and as far beyond as the longest instruction could reach,
// scans the code, sets maxDataLength from the final layout, prefixes every
// standard texture name with two blanks (as the texture list box shows
// them), normalises the parts and looks for night textures. The bytes read
// are returned: the listing is made from the bytes the scan saw.
ModelRead OpenModelFile(ModelSession& s, const std::string& path, UiPort& ui);

// The first half of that: identifies the model at path from the few bytes
// that takes and reads it from its start up to a little past its code block
// (nothing more when identification fails). The session's location fields
// are filled; the file is closed when this returns.
ModelRead IdentifyAndReadModel(ModelSession& s, const std::string& path);

// The same, when only the session is wanted.
OpenResult OpenModel(ModelSession& s, const std::string& path, UiPort& ui);

// The code scan of identified bytes, then PrepareScannedModel.
OpenResult ScanAndPrepareModel(ModelSession& s, Bytes bytes, UiPort& ui);

// What an open does after a successful scan: maxDataLength from the final
// layout, two blanks before every standard texture name, the parts
// normalised and the night textures looked for. An Error: the night-texture
// check could not be made (mdlFormat is 0).
OpenResult PrepareScannedModel(ModelSession& s, UiPort& ui);
// The part of that which asks nothing: maxDataLength, the blanks, the parts.
void ArrangeScannedModel(ModelSession& s);

// The same for a model file already read into memory (bytes is the file at
// path from its start): a caller that goes on to list the model works on the
// same bytes the scan saw.
OpenResult OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui);

// How many bytes from the start of the file the scan and the listing of a
// model may read: the block's end and the longest instruction beyond it.
std::uint64_t ModelBytesNeeded(const LayoutMatch& match);

}  // namespace quorvel
