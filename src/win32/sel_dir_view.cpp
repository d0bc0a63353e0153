// uSelDir's window: the drive, the folder tree and the texture files in it.
#include "shell/uSelDir.hpp"
#include "win32/folder_list.hpp"
#include "win32/modal_views.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

// Builds the texture-folder dialog in a fixed frame and runs it modally. Each control event goes
// through d.Run into the form handler of the same name, and closing the window by other means
// calls CloseOtherwise.
void ShowTextureFolderWindow(TSelDir& form) {
    ViewWindow d(form, "TSelDir", FormWindow::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    b.Label(d.Handle(), "lblDrive", form.lblDrive, {8, 2, 118, 16});
    b.Combo(d.Handle(), "cbDrive", form.cbDrive, {8, 18, 118, 24}, [&](int i) { d.Run([&] { form.cbDriveChange(i); }); });
    b.Label(d.Handle(), "lblFolder", form.lblFolder, {8, 44, 118, 16});
    // The folder tree is not one of the Bindings kinds. Its path changes reach lbDirChange the
    // same way the other controls' events reach their handlers.
    FolderList tree(d, d.Handle(), "lbDir", [&](const std::string& path) { d.Run([&] { form.lbDirChange(path); }); });
    // The tree's placement and its contents from form.lbDir are handed to b.Also, and are scaled
    // with b.Scale like the bound controls' rectangles.
    b.Also([&] {
        SetWindowPos(tree.Handle(), nullptr, b.Scale(8), b.Scale(60), b.Scale(118), b.Scale(116),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        tree.Show(form.lbDir);
    });
    HWND files = b.Label(d.Handle(), "lblFiles", form.lblFiles, {132, 0, 123, 32});
    d.KeepLabelStyle(files, SS_LEFT);  // two lines
    b.List(d.Handle(), "lbFile", form.lbFile, {132, 32, 117, 80});
    b.Button(d.Handle(), "BitBtn1", form.BitBtn1, {132, 118, 117, 28}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    b.Button(d.Handle(), "BitBtn2", form.BitBtn2, {132, 150, 117, 28}, [&] { d.Run([&] { form.BitBtn2Click(); }); });
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::win32
