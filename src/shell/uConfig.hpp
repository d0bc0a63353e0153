// uConfig: the configuration window, TfrmConfig, in which the user sets the
// assembler's folder and the source folder and saves them to the settings
// file.
#pragma once

#include <string>

#include "shell/controls.hpp"
#include "shell/settings.hpp"

namespace quorvel {

class HelpPort;
class ShellUi;

inline constexpr const char* kBothFoldersRequired = "Both folder entries are required";
inline constexpr const char* kConfigurationSaved = "Configuration Saved";

class TfrmConfig : public TFormBase {
public:
    // Saving writes settings.settingsFileToSave and, when that succeeds,
    // settings.assemblerDir and settings.sourceDir.
    TfrmConfig(ShellSettings& settings, ShellUi& ui, HelpPort& help, std::string helpFile);

    TPanel bxSCASM;  // "SCASM.EXE Directory"
    TEdit AsmDir;
    TButton btnAsm;
    TPanel bxSource;  // "Source Code Files Directory"
    TEdit SourceDir;
    TButton btnSce;
    TButton btnSaveCfg;
    bool showHint = true;

    // 100 below the main window's top, centred on it.
    void PlaceOver(int mainTop, int mainLeft, int mainWidth);
    void FormShow();
    void btnAsmClick() { BrowseFolder(AsmDir); }
    void btnSceClick() { BrowseFolder(SourceDir); }
    void btnSaveCfgClick();
    // The close box saves nothing.
    void CloseOtherwise() { modalResult = ModalResult::Cancel; }

private:
    void BrowseFolder(TEdit& field);

    ShellSettings& settings_;
    ShellUi& ui_;
    HelpPort& help_;
    std::string helpFile_;
};

}  // namespace quorvel
