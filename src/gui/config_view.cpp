// uConfig's window: the assembler's folder and the source folder.
#include <QGroupBox>

#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/uConfig.hpp"

namespace quorvel::gui {

// Each button's handler runs through d.Run, so the widgets are refreshed after it and the dialog
// ends once the form is closed. Closing by the frame or by Escape calls the form's CloseOtherwise.
void ShowConfigWindow(TfrmConfig& form) {
    FormDialog d(form, "TfrmConfig", FormDialog::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    QWidget* asmBox = b.Panel(&d, "bxSCASM", form.bxSCASM, {8, 8, 331, 62});
    // These edits and buttons are children of the group boxes, so their rectangles are relative to
    // each box, not to the dialog.
    b.Edit(asmBox, "AsmDir", form.AsmDir, {10, 26, 226, 24});
    b.Button(asmBox, "btnAsm", form.btnAsm, {244, 24, 77, 28}, [&] { d.Run([&] { form.btnAsmClick(); }); });
    QWidget* sourceBox = b.Panel(&d, "bxSource", form.bxSource, {8, 78, 331, 62});
    b.Edit(sourceBox, "SourceDir", form.SourceDir, {10, 26, 226, 24});
    b.Button(sourceBox, "btnSce", form.btnSce, {244, 24, 77, 28}, [&] { d.Run([&] { form.btnSceClick(); }); });
    b.Button(&d, "btnSaveCfg", form.btnSaveCfg, {84, 152, 179, 32}, [&] { d.Run([&] { form.btnSaveCfgClick(); }); });
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
