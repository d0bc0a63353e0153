/*
 * Builds the configuration window and handles its buttons. Each Browse opens the folder picker on
 * the field's current text and writes the chosen folder back into that field. Save checks that
 * both fields are filled and writes the settings file. Only after that write succeeds does it copy
 * the folders into the shared settings and close the window.
 */
#include "shell/uConfig.hpp"

#include <utility>

#include "common/platform.hpp"
#include "shell/shell_ui.hpp"
#include "shell/uPickDir.hpp"

namespace quorvel {

TfrmConfig::TfrmConfig(ShellSettings& settings, ShellUi& ui, HelpPort& help, std::string helpFile)
    : settings_(settings), ui_(ui), help_(help), helpFile_(std::move(helpFile)) {
    caption = "Quorvel Default Directories";
    clientWidth = 347;
    clientHeight = 197;
    // PlaceOver centres on whatever width holds when it is called: 355 before FormShow, 351 after.
    width = 355;  // as designed; 351 once shown
    height = clientHeight + 30;
    bxSCASM.caption = "SCASM.EXE Directory";
    bxSCASM.hint = "Use Browse to enter location of the SCASM.EXE file to be used in re-assembly";
    btnAsm.caption = "Browse";
    bxSource.caption = "Source Code Files Directory";
    bxSource.hint = "Use Browse to Enter directory to store the a/c source files after disassembly";
    SourceDir.hint = "Use Browse to Enter directory to store scenery source files";
    btnSce.caption = "Browse";
    btnSaveCfg.caption = "Save Configuration";
    btnSaveCfg.hint = "Click to save the directories shown above as the defaults.";
    btnSaveCfg.isDefault = true;
}

void TfrmConfig::PlaceOver(int mainTop, int mainLeft, int mainWidth) {
    top = mainTop + 100;
    left = mainLeft + mainWidth / 2 - width / 2;
}

void TfrmConfig::FormShow() {
    modalResult = ModalResult::None;
    width = 351;
}

void TfrmConfig::BrowseFolder(TEdit& field) {
    PickDirectoryDialog picker(ui_, help_, helpFile_);
    picker.resultPath = field.text;
    picker.owner = this;
    // Cancel keeps the field's text; any non-empty result is then made to end in a separator, so
    // C:\Tools becomes C:\Tools\.
    std::string result = picker.Execute() ? picker.resultPath : field.text;
    if (!result.empty() && !IsPathSeparator(result.back())) result += PathSeparator();
    field.text = result;
}

void TfrmConfig::btnSaveCfgClick() {
    // An empty field is refused before anything is written.
    if (SourceDir.text.empty() || AsmDir.text.empty()) {
        ui_.ShowMessage(MessageKind::Error, kBothFoldersRequired, MessageButtons::Ok);
        return;
    }
    std::string error;
    // Nothing changes unless the whole file is in place: the window stays
    // open and the run keeps its folders.
    if (!SaveSettingsFile(settings_.settingsFileToSave, AsmDir.text, SourceDir.text, error)) {
        ui_.ShowMessage(MessageKind::Error, error, MessageButtons::Ok);
        return;
    }
    settings_.assemblerDir = FolderSetting(AsmDir.text);
    settings_.sourceDir = FolderSetting(SourceDir.text);
    // The saved file becomes the run's settings file only now, after both folders have been
    // stored.
    settings_.settingsFile = settings_.settingsFileToSave;
    ui_.ShowMessage(MessageKind::Information, kConfigurationSaved, MessageButtons::Ok);
    // Ok is set only on a full save; every error path above leaves modalResult unchanged, which
    // keeps the window open.
    modalResult = ModalResult::Ok;
}

}  // namespace quorvel
