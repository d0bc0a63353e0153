// uConfig's window: the assembler's folder and the source folder, with
// their hints.
#include "shell/uConfig.hpp"
#include "win32/modal_views.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

// Lays out the two folder boxes and the save button in unscaled pixels. Each edit and browse
// button is a child of its box, so its position is in the box's client coordinates. Each click
// runs the form's handler through d.Run.
void ShowConfigWindow(TfrmConfig& form) {
    ViewWindow d(form, "TfrmConfig", FormWindow::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    HWND asmBox = b.Panel(d.Handle(), "bxSCASM", form.bxSCASM, {8, 8, 331, 62});
    b.Edit(asmBox, "AsmDir", form.AsmDir, {10, 26, 226, 24});
    b.Button(asmBox, "btnAsm", form.btnAsm, {244, 24, 77, 28}, [&] { d.Run([&] { form.btnAsmClick(); }); });
    HWND sourceBox = b.Panel(d.Handle(), "bxSource", form.bxSource, {8, 78, 331, 62});
    b.Edit(sourceBox, "SourceDir", form.SourceDir, {10, 26, 226, 24});
    b.Button(sourceBox, "btnSce", form.btnSce, {244, 24, 77, 28}, [&] { d.Run([&] { form.btnSceClick(); }); });
    b.Button(d.Handle(), "btnSaveCfg", form.btnSaveCfg, {84, 152, 179, 32},
             [&] { d.Run([&] { form.btnSaveCfgClick(); }); });
    // Hints are turned on only when the form asks for them, before the window is shown.
    if (form.showHint) d.ShowHints();
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::win32
