// The shell's modal windows in the Windows API, one view each: shown by the
// program's UI port when the shell asks for them. Each runs its own modal
// loop over the active window of the program and returns once the form has
// its result.
#pragma once

namespace quorvel {
class TfrmConfig;
class TfmAbout;
class TFmScaErr;
class TForm2;
class TSelDir;
class TPickDirectory;
}  // namespace quorvel

namespace quorvel::win32 {

void ShowConfigWindow(TfrmConfig& form);
void ShowAboutWindow(TfmAbout& form);
void ShowErrorLogWindow(TFmScaErr& form);
void ShowFileExistsWindow(TForm2& form);
void ShowTextureFolderWindow(TSelDir& form);
void ShowPickDirectoryWindow(TPickDirectory& form);

}  // namespace quorvel::win32
