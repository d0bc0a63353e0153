#include "input/open_model.hpp"

#include <algorithm>

#include "common/byte_source.hpp"
#include "input/code_scan.hpp"
#include "input/mdl_format.hpp"
#include "model/instruction_set.hpp"

namespace quorvel {

namespace {

// The scan, a failure shown the way an open shows it.
bool ScanShowingFailure(ModelSession& s, Bytes bytes, UiPort& ui, const CheckerCall& runChecker) {
    auto failure = ScanModelCode(s, bytes, ui);
    if (failure) ShowScanFailure(*failure, s.modelPath, ui, runChecker);
    return !failure;
}

}  // namespace

std::uint64_t ModelBytesNeeded(const LayoutMatch& m) {
    // An instruction that starts inside the block may end beyond it.
    auto offset = static_cast<std::uint64_t>(std::max(m.bglOffset, 0));
    auto length = static_cast<std::uint64_t>(std::max(m.bglLength, 0));
    return offset + length + LongestInstructionLength();
}

std::optional<std::vector<std::uint8_t>> IdentifyAndReadModel(ModelSession& s, const std::string& path, UiPort& ui,
                                                              const CheckerCall& runChecker) {
    s.mdlFormat = 0;
    std::vector<std::uint8_t> bytes;
    FileSource source;
    if (!OpenModelSource(source, path, ui)) return std::nullopt;
    LayoutMatch m = MatchLayout(source);
    if (!source.Failed() && VerdictOf(m) == IdentifyVerdict::Recognised) {
        // Through the same handle: the bytes of the file identified.
        if (auto read = source.ReadStart(ModelBytesNeeded(m))) bytes = std::move(*read);
    }
    if (source.Failed()) {
        ui.ShowFileMessage(MessageKind::Error, std::string(kErrorOpeningModelFile), path, source.FailureReason());
        return std::nullopt;
    }
    source.Close();
    // The file is closed before the checker may open it to repair it.
    if (!ApplyIdentification(s, path, m, ui, runChecker)) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> OpenModelFile(ModelSession& s, const std::string& path, UiPort& ui,
                                                       const CheckerCall& runChecker) {
    auto bytes = IdentifyAndReadModel(s, path, ui, runChecker);
    if (!bytes || !ScanShowingFailure(s, *bytes, ui, runChecker) || !PrepareScannedModel(s, ui)) return std::nullopt;
    return bytes;
}

bool OpenModel(ModelSession& s, const std::string& path, UiPort& ui, const CheckerCall& runChecker) {
    return OpenModelFile(s, path, ui, runChecker).has_value();
}

bool OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui,
                    const CheckerCall& runChecker) {
    s.mdlFormat = 0;
    if (!IdentifyModelBytes(s, path, bytes, ui, runChecker)) return false;
    return ScanShowingFailure(s, bytes, ui, runChecker) && PrepareScannedModel(s, ui);
}

void ArrangeScannedModel(ModelSession& s) {
    s.maxDataLength = LayoutOf(s.mdlFormat).maxDataLength;

    // The standard texture list box shows every name after two blanks, and
    // the listing writer reads the names from there.
    for (std::size_t k = 1; k < s.standardTextures.size(); ++k) s.standardTextures[k] = "  " + s.standardTextures[k];
    if (!s.parts.empty()) NormalisePartExtents(s);
}

bool PrepareScannedModel(ModelSession& s, UiPort& ui) {
    ArrangeScannedModel(s);
    if (s.bitmapTextures.size() > 1 && !FindNightTextures(s, ui)) {
        s.mdlFormat = 0;
        return false;
    }
    return true;
}

}  // namespace quorvel
