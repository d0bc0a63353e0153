// uPickDir's window: the folder as editable text, the folder tree, the
// drive. Return in the text moves the tree; it does not press OK.
#include "shell/uPickDir.hpp"
#include "win32/folder_list.hpp"
#include "win32/modal_views.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

// Builds the folder picker on a ViewWindow and runs it modally. Every control callback goes
// through d.Run, so the form's handler runs before the fields are shown again. The lambdas capture
// these locals by reference, which they need to stay valid until ShowModal returns.
void ShowPickDirectoryWindow(TPickDirectory& form) {
    ViewWindow d(form, "TPickDirectory", FormWindow::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    HWND edit = b.Edit(d.Handle(), "Edit1", form.Edit1, {8, 8, 304, 24});
    // The hook takes Return in Edit1 and calls Edit1KeyEnter, so the key never reaches the
    // buttons.
    HookControl(edit, [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return TakeReturnKey(msg, wParam, lParam, result, [&] { d.Run([&] { form.Edit1KeyEnter(); }); });
    });
    FolderList tree(d, d.Handle(), "DirectoryListBox1",
                    [&](const std::string& path) { d.Run([&] { form.DirectoryListBox1Change(path); }); });
    // On each refresh the tree is placed at scaled coordinates and then redrawn from
    // form.DirectoryListBox1.
    b.Also([&] {
        SetWindowPos(tree.Handle(), nullptr, b.Scale(8), b.Scale(40), b.Scale(304), b.Scale(216),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        tree.Show(form.DirectoryListBox1);
    });
    b.Combo(d.Handle(), "DriveComboBox1", form.DriveComboBox1, {8, 264, 304, 24},
            [&](int i) { d.Run([&] { form.DriveComboBox1Change(i); }); });
    b.Button(d.Handle(), "OkBtn", form.OkBtn, {8, 300, 96, 30}, [&] { d.Run([&] { form.OkBtnClick(); }); });
    b.Button(d.Handle(), "CancelBtn", form.CancelBtn, {112, 300, 96, 30}, [&] { d.Run([&] { form.CancelBtnClick(); }); });
    b.Button(d.Handle(), "HelpBtn", form.HelpBtn, {216, 300, 96, 30}, [&] { d.Run([&] { form.HelpBtnClick(); }); });
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::win32
