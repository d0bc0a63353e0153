/*
 * Puts the assembler rules into code, with items as indices 0 to 2 into AssemblerCaptions, which
 * also serve as file names. PickAssembler and AssemblerAfterChoice share one presence check of the
 * outside assemblers. The log, success-mark and output-path helpers follow an assembly, and
 * JudgeNewCode gives the window's verdict on the resulting .bgl length.
 */
#include "shell/assemblers.hpp"

#include "common/platform.hpp"
#include "library/assembler/driver.hpp"
#include "output/new_model.hpp"
#include "output/output_texts.hpp"
#include "shell/file_names.hpp"

namespace quorvel {

std::vector<std::string> AssemblerCaptions() { return {kScasmName, kScFreeName, TolvaneLibraryFileName()}; }

std::string AssemblerProgramPath(int item, const std::string& programDir, const std::string& assemblerDir) {
    auto captions = AssemblerCaptions();
    // An index out of range falls back to Scasm, so item 5 gives "Scasm.exe".
    if (item < 0 || item >= static_cast<int>(captions.size())) item = kScasmItem;
    // For example, item 2 gives the program folder plus the Tolvane library file name, while item
    // 1 gives the assembler folder plus "ScFree.exe".
    return (item == kTolvaneItem ? programDir : assemblerDir) + captions[static_cast<std::size_t>(item)];
}

namespace {

// An outside assembler present in the folder, Scasm.exe first; -1: none.
int PresentOutsideAssembler(const std::string& assemblerDir) {
    if (FileExistsIgnoringCase(assemblerDir + "scasm.exe")) return kScasmItem;
    if (FileExistsIgnoringCase(assemblerDir + kScFreeName)) return kScFreeItem;
    return -1;
}

}  // namespace

int PickAssembler(int designated, const std::string& assemblerDir) {
    // Tolvane is kept here without checking that its file exists.
    if (designated == kTolvaneItem) return designated;
    int present = PresentOutsideAssembler(assemblerDir);
    // With Scasm.exe present, a designated ScFree.exe moves to Scasm. With neither present, the
    // designation stays as it was.
    return present < 0 ? designated : present;
}

int AssemblerAfterChoice(int chosen, const std::string& programDir, const std::string& assemblerDir) {
    // Tolvane stays only when its lower-cased library name is found in the program folder.
    // Otherwise the outside check decides, and if no outside assembler is present the choice still
    // stays Tolvane.
    if (chosen == kTolvaneItem && FileExistsIgnoringCase(programDir + LowerCase(TolvaneLibraryFileName())))
        return chosen;
    int present = PresentOutsideAssembler(assemblerDir);
    return present < 0 ? chosen : present;
}

std::string AssemblerLogName(int item) {
    if (item == kScasmItem) return kScasmLog;
    if (item == kTolvaneItem) return kTolvaneLog;
    return {};
}

bool HasSuccessMark(int item, const std::vector<std::string>& logLines) {
    // The search for the mark is case-sensitive: lower-case "ok" for Scasm, and upper-case "OK" in
    // a second line that must exist for Tolvane.
    if (item == kScasmItem) return !logLines.empty() && logLines[0].find("ok") != std::string::npos;
    if (item == kTolvaneItem) return logLines.size() >= 2 && logLines[1].find("OK") != std::string::npos;
    return false;
}

std::string ScasmParameters(const std::string& sourcePath) {
    return "\"" + FileNameOf(sourcePath) + "\" -L -RAW";
}

std::string BglPathFor(int item, const std::string& sourcePath) {
    if (item == kTolvaneItem) return library::FilesForSource(sourcePath).output;
    std::string name = FileNameOf(sourcePath);
    // The folder is the path with the file name cut off, so it keeps its trailing separator.
    std::string folder = sourcePath.substr(0, sourcePath.size() - name.size());
    std::size_t at = LowerCase(name).find(".sc");
    // At least one character must follow ".sc": "My.scx.txt" gives "My.bgl.txt", while "x.sc"
    // falls to the dot rule below.
    if (at != std::string::npos && at + 3 < name.size()) return folder + name.replace(at + 1, 3, "bgl");
    std::size_t dot = name.rfind('.');
    // "hall" gives "hall.bgl" and "x.sc" gives "x.bgl".
    return folder + (dot == std::string::npos ? name : name.substr(0, dot)) + ".bgl";
}

AssemblyVerdict JudgeNewCode(MdlFormat openedLayout, std::uint32_t bglFileLength, std::uint32_t maxDataLength) {
    AssemblyVerdict v;
    v.newModelOffered = NewModelOffered(openedLayout);
    if (v.newModelOffered) {
        v.newMdlFormat = PresetNewLayout(bglFileLength);
        v.offeredLayouts = OfferedNewLayouts(bglFileLength);
    }
    // A length equal to the maximum is still allowed.
    v.updateAllowed = bglFileLength <= maxDataLength;
    v.updateText = v.updateAllowed ? kCanBeUpdatedText : std::string(kTooBigToUpdate);
    return v;
}

}  // namespace quorvel
