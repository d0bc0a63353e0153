// The views of the shell's modal windows on Windows, one each, as the
// program shows them (win_ports.hpp's ModalViews). Each runs its own modal
// loop over the active window of the program and returns once the form has
// its result.
#pragma once

#include "win32/win_ports.hpp"

namespace quorvel::win32 {

ModalViews NativeModalViews();

void ShowConfigWindow(TfrmConfig& form);
void ShowAboutWindow(TfmAbout& form);
void ShowErrorLogWindow(TFmScaErr& form);
void ShowFileExistsWindow(TForm2& form);
void ShowTextureFolderWindow(TSelDir& form);
void ShowPickDirectoryWindow(TPickDirectory& form);

}  // namespace quorvel::win32
