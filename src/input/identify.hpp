// Recognising a .mdl file's container layout and locating its code block.
#pragma once

#include <cstdint>
#include <string>

#include "common/byte_reader.hpp"
#include "common/byte_source.hpp"
#include "input/model_session.hpp"
#include "input/open_result.hpp"

namespace quorvel {

inline constexpr std::uint16_t kMarkerWord = 0x0076;  // Perspective, first word of most layouts

struct LayoutMatch {
    MdlFormat mdlFormat = 0;        // 0: not recognised
    std::int32_t bglOffset = 0;
    std::int32_t bglLength = 0;     // layout 1: the stored value plus 28
    std::int16_t scaleExponent = 0; // layout 1 only
    bool hasScaleExponent = false;
    bool endTested = false;         // layouts 2 to 10
    // The end test, which a block of fewer than 2 bytes (a length field
    // read as negative among them) fails too: the checker repairs it.
    bool endTestPassed = false;
    // The block, at least 2 bytes long, lies inside the file.
    bool blockInFile = false;
};

// The signature tests, in their fixed order, reading only the bytes they
// look at. A read past the end of the file matches nothing.
LayoutMatch MatchLayout(ByteSource& file);
LayoutMatch MatchLayout(Bytes file);

// What every command makes of a match: an open goes on, the layout is not
// recognised (or its block lies outside the file), or the block does not
// end properly (the checker's case).
enum class IdentifyVerdict { Recognised, NotRecognised, BadBlockEnd };
IdentifyVerdict VerdictOf(const LayoutMatch& match);

inline constexpr std::string_view kErrorOpeningModelFile = "Error Opening .MDL File";
inline constexpr std::string_view kFormatNotRecognised = "Format not recognised, or error in .mdl File";
inline constexpr std::string_view kInvalidEofRunChecker = "Invalid BGL EOF Byte. Click OK to Run Travik";
inline constexpr std::string_view kRestartAfterRepair =
    "You must now close and then restart Quorvel to use the corrected file";

// Layout 3 files are FSDS models when the byte at 4102 says so: 0xF8 makes
// them layout 6 (short), 0xF9 layout 7 (long). Other layouts are returned as
// they are.
MdlFormat SettledLayout(Bytes file, MdlFormat format);

// The end-of-block test: a zero word right after the block, or a Return as
// its last counted word.
bool BlockEndsProperly(Bytes file, std::int64_t bglOffset, std::int64_t bglLength);

// modelName: the file name less its last four characters, trimmed.
std::string ModelNameOf(const std::string& path);

// Opens the model at path, recognises its layout and fills the location
// fields of the session. The file is closed when this returns, so that the
// checker a bad block end offers may open it. A file larger than any model
// is refused unread.
OpenResult IdentifyModelFile(ModelSession& session, const std::string& path);

// Opens a model file for identification: a FileError when it cannot be
// opened or is too large to be a model.
OpenResult OpenModelSource(FileSource& source, const std::string& path);

// Fills the session's location fields from a match; Opened when the open
// can go on, else what its verdict says.
OpenResult ApplyIdentification(ModelSession& session, const std::string& path, const LayoutMatch& match);

// The same, on a file already in memory.
OpenResult IdentifyModelBytes(ModelSession& session, const std::string& path, Bytes file);

}  // namespace quorvel
