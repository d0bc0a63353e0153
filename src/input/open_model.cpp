#include "input/open_model.hpp"

#include <algorithm>

#include "common/byte_source.hpp"
#include "input/code_scan.hpp"
#include "input/mdl_format.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

std::uint64_t ModelBytesNeeded(const LayoutMatch& m) {
    // An instruction that starts inside the block may end beyond it.
    auto offset = static_cast<std::uint64_t>(std::max(m.bglOffset, 0));
    auto length = static_cast<std::uint64_t>(std::max(m.bglLength, 0));
    return offset + length + LongestInstructionLength();
}

ModelRead IdentifyAndReadModel(ModelSession& s, const std::string& path) {
    s.mdlFormat = 0;
    ModelRead read;
    FileSource source;
    if (read.result = OpenModelSource(source, path); !read.result) return read;
    LayoutMatch m = MatchLayout(source);
    if (!source.Failed() && VerdictOf(m) == IdentifyVerdict::Recognised) {
        // Through the same handle: the bytes of the file identified.
        if (auto bytes = source.ReadStart(ModelBytesNeeded(m))) read.bytes = std::move(*bytes);
    }
    if (source.Failed()) {
        read.result = OpenResult::Stopped(OpenResult::Status::FileError, std::string(kErrorOpeningModelFile), path,
                                          source.FailureReason());
        read.bytes.clear();
        return read;
    }
    // Closed before a checker the result offers may open it to repair it.
    source.Close();
    read.result = ApplyIdentification(s, path, m);
    if (!read.result) read.bytes.clear();
    return read;
}

OpenResult ScanAndPrepareModel(ModelSession& s, Bytes bytes, UiPort& ui) {
    if (auto failure = ScanModelCode(s, bytes, ui)) return ResultOfScan(*failure, s.modelPath);
    return PrepareScannedModel(s, ui);
}

ModelRead OpenModelFile(ModelSession& s, const std::string& path, UiPort& ui) {
    ModelRead read = IdentifyAndReadModel(s, path);
    if (read.result) read.result = ScanAndPrepareModel(s, read.bytes, ui);
    if (!read.result) read.bytes.clear();
    return read;
}

OpenResult OpenModel(ModelSession& s, const std::string& path, UiPort& ui) {
    return OpenModelFile(s, path, ui).result;
}

OpenResult OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui) {
    s.mdlFormat = 0;
    if (OpenResult identified = IdentifyModelBytes(s, path, bytes); !identified) return identified;
    return ScanAndPrepareModel(s, bytes, ui);
}

void ArrangeScannedModel(ModelSession& s) {
    s.maxDataLength = LayoutOf(s.mdlFormat).maxDataLength;

    // The standard texture list box shows every name after two blanks, and
    // the listing writer reads the names from there.
    for (std::size_t k = 1; k < s.standardTextures.size(); ++k) s.standardTextures[k] = "  " + s.standardTextures[k];
    if (!s.parts.empty()) NormalisePartExtents(s);
}

OpenResult PrepareScannedModel(ModelSession& s, UiPort& ui) {
    ArrangeScannedModel(s);
    if (s.bitmapTextures.size() < 2) return {};
    OpenResult night = FindNightTextures(s, ui);
    if (!night) s.mdlFormat = 0;
    return night;
}

}  // namespace quorvel
