/*
 * Identifies a model file from its opening bytes, for callers that never open it in the program.
 * LoadModelLocation matches the layout through a file source and reads the header. It settles
 * layout 3 into 6 or 7 with SettledLayout and fills the session's location fields.
 * SameContainerShape groups layouts that differ only in that byte. ReadModelFile loads a whole
 * model, refusing one over the size limit before reading it.
 */
#include "output/model_location.hpp"

#include "common/byte_source.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "input/mdl_format.hpp"
#include "model/model_file_limits.hpp"
#include "output/output_texts.hpp"

namespace quorvel {

namespace {
constexpr std::int64_t kFsdsByte = 4102;

bool IsFsdsFamily(MdlFormat f) { return f == 3 || f == 6 || f == 7; }
bool IsAafconvFamily(MdlFormat f) { return f == 2 || f == 9; }
}  // namespace

MdlFormat SettledLayout(Bytes file, const LayoutMatch& match) {
    if (match.mdlFormat != 3) return match.mdlFormat;
    auto b = ReadU8(file, kFsdsByte);
    // A file too short to hold byte 4102 reads nothing here, so neither comparison matches and it
    // stays layout 3.
    if (b == std::optional<std::uint8_t>(0xF8)) return 6;
    if (b == std::optional<std::uint8_t>(0xF9)) return 7;
    return 3;
}

bool SameContainerShape(MdlFormat a, MdlFormat b) {
    return a == b || (IsFsdsFamily(a) && IsFsdsFamily(b)) || (IsAafconvFamily(a) && IsAafconvFamily(b));
}

ModelLocationError LoadModelLocation(ModelSession& s, const std::string& path) {
    FileSource source;
    if (!source.Open(path) || source.Size() > kMaxModelFileSize) return ModelLocationError::CannotOpen;
    LayoutMatch m = MatchLayout(source);
    if (source.Failed()) return ModelLocationError::CannotOpen;
    // The FSDS byte of a layout 3 file lies in its header.
    auto header = source.ReadStart(4103);
    if (!header) return ModelLocationError::CannotOpen;
    s.modelPath = path;
    s.modelDir = FolderOf(path).substr(0, 255);
    s.modelName = ModelNameOf(path);
    s.mdlFormat = SettledLayout(*header, m);
    s.bglOffset = m.bglOffset;
    s.bglLength = m.bglLength;
    s.maxDataLength = LayoutOf(s.mdlFormat).maxDataLength;
    // The session is filled even when the layout is 0; only the return value reports
    // NotRecognised.
    return s.mdlFormat == 0 ? ModelLocationError::NotRecognised : ModelLocationError::None;
}

ModelFileRead ReadModelFile(const std::string& path) {
    ModelFileRead r;
    auto size = FileSizeOf(path, &r.reason);
    if (size && *size > kMaxModelFileSize) {
        r.message = std::string(kModelFileTooLarge);
        r.reason = ModelFileTooLargeReason(*size);
        return r;
    }
    // When the size cannot be read, reason already holds the system's words, so the read is
    // skipped, bytes stays empty and the open message is set.
    if (size) r.bytes = ReadFileStart(path, kMaxModelFileSize, &r.reason);
    if (!r.bytes) r.message = std::string(kErrorOpeningModel);
    return r;
}

}  // namespace quorvel
