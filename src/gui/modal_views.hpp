// The shell's modal windows in Qt, one view each: shown by the program's UI
// port (qt_shell_ui.hpp) when the shell asks for them.
#pragma once

namespace quorvel {
class TfrmConfig;
class TfmAbout;
class TFmScaErr;
class TForm2;
class TSelDir;
class TPickDirectory;
}  // namespace quorvel

namespace quorvel::gui {

void ShowConfigWindow(TfrmConfig& form);
void ShowAboutWindow(TfmAbout& form);
void ShowErrorLogWindow(TFmScaErr& form);
void ShowFileExistsWindow(TForm2& form);
void ShowTextureFolderWindow(TSelDir& form);
void ShowPickDirectoryWindow(TPickDirectory& form);

}  // namespace quorvel::gui
