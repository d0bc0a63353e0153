#include "input/open_model.hpp"

#include "common/file_io.hpp"
#include "input/code_scan.hpp"
#include "input/mdl_format.hpp"

namespace quorvel {

bool OpenModel(ModelSession& s, const std::string& path, UiPort& ui, const CheckerCall& runChecker) {
    s.mdlFormat = 0;
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        ui.ShowMessage(MessageKind::Error, "Error Opening .MDL File", MessageButtons::Ok);
        return false;
    }
    return OpenModelBytes(s, path, *bytes, ui, runChecker);
}

bool OpenModelBytes(ModelSession& s, const std::string& path, Bytes bytes, UiPort& ui,
                    const CheckerCall& runChecker) {
    s.mdlFormat = 0;
    if (!IdentifyModelBytes(s, path, bytes, ui, runChecker)) return false;
    if (auto failure = ScanModelCode(s, bytes, ui)) {
        ShowScanFailure(*failure, s.modelPath, ui, runChecker);
        return false;
    }
    return PrepareScannedModel(s, ui);
}

bool PrepareScannedModel(ModelSession& s, UiPort& ui) {
    s.maxDataLength = LayoutOf(s.mdlFormat).maxDataLength;

    // The standard texture list box shows every name after two blanks, and
    // the listing writer reads the names from there.
    for (std::size_t k = 1; k < s.standardTextures.size(); ++k) s.standardTextures[k] = "  " + s.standardTextures[k];
    if (!s.parts.empty()) NormalisePartExtents(s);
    if (s.bitmapTextures.size() > 1 && !FindNightTextures(s, ui)) {
        s.mdlFormat = 0;
        return false;
    }
    return true;
}

}  // namespace quorvel
