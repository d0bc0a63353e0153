// uSelDir's window: the drive, the folder tree and the texture files in it.
#include <QLabel>

#include "gui/folder_list.hpp"
#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/uSelDir.hpp"

namespace quorvel::gui {

// Builds the fixed-frame modal window for a TSelDir form, binding each control to the form's field
// at a set geometry.
void ShowTextureFolderWindow(TSelDir& form) {
    FormDialog d(form, "TSelDir", FormDialog::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    b.Label(&d, "lblDrive", form.lblDrive, {8, 2, 118, 16});
    b.Combo(&d, "cbDrive", form.cbDrive, {8, 18, 118, 24}, [&](int i) { d.Run([&] { form.cbDriveChange(i); }); });
    b.Label(&d, "lblFolder", form.lblFolder, {8, 44, 118, 16});
    // The folder tree is built by hand, not through the bindings. Its path changes still go
    // through d.Run, like the other controls' events.
    auto* tree = new FolderList(&d, "lbDir", [&](const std::string& path) { d.Run([&] { form.lbDirChange(path); }); });
    tree->setGeometry(8, 60, 118, 116);
    // Because the tree is not a bound control, Also adds a step that shows form.lbDir in it.
    b.Also([&form, tree] { tree->Show(form.lbDir); });
    b.Label(&d, "lblFiles", form.lblFiles, {132, 0, 123, 32})->setWordWrap(true);
    b.List(&d, "lbFile", form.lbFile, {132, 32, 117, 80});
    b.Button(&d, "BitBtn1", form.BitBtn1, {132, 118, 117, 28}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    b.Button(&d, "BitBtn2", form.BitBtn2, {132, 150, 117, 28}, [&] { d.Run([&] { form.BitBtn2Click(); }); });
    // The form's FormShow is handed to ShowModal.
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
