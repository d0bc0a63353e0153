// The UI port of the shell: the message boxes and file dialogs of every
// caller, and the shell's own modal windows. For each window, ShowModal
// calls the window's FormShow once as it appears, then routes the user's
// input to its fields and handlers until Closed(); a window the user closes
// any other way (its frame, Escape) gets CloseOtherwise(), unless it has a
// FormCloseQuery that refuses (the about box closes only through its OK).
#pragma once

#include "common/ui_port.hpp"

namespace quorvel {

class TfrmConfig;
class TfmAbout;
class TFmScaErr;
class TForm2;
class TSelDir;
class TPickDirectory;

class ShellUi : public UiPort {
public:
    virtual void ShowModal(TfrmConfig& window) = 0;
    virtual void ShowModal(TfmAbout& window) = 0;
    virtual void ShowModal(TFmScaErr& window) = 0;
    virtual void ShowModal(TForm2& window) = 0;
    virtual void ShowModal(TSelDir& window) = 0;
    virtual void ShowModal(TPickDirectory& window) = 0;
    // The main window's fields are shown at once, in the middle of a
    // handler that does not return to the event loop for a while.
    virtual void Repaint() = 0;
};

}  // namespace quorvel
