// Unit2's window, "File Exists": overwrite, keep, or cancel (also Escape and
// the frame's Alt+F4), on the form's aqua.
#include "shell/Unit2.hpp"
#include "win32/modal_views.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

void ShowFileExistsWindow(TForm2& form) {
    ViewWindow d(form, "TForm2", FormWindow::Frame::FixedWithoutButtons, [&form] { form.BitBtn3Click(); });
    d.SetBackground(form.colour);
    Bindings& b = d.bind;
    // The question in characters 16 pixels high takes two lines.
    HWND question = b.Label(d.Handle(), "Label1", form.Label1, {8, 2, 425, 42});
    d.KeepLabelStyle(question, SS_LEFT);
    b.Button(d.Handle(), "BitBtn1", form.BitBtn1, {8, 46, 208, 30}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    b.Button(d.Handle(), "BitBtn2", form.BitBtn2, {225, 46, 208, 30}, [&] { d.Run([&] { form.BitBtn2Click(); }); });
    b.Button(d.Handle(), "BitBtn3", form.BitBtn3, {8, 80, 425, 30}, [&] { d.Run([&] { form.BitBtn3Click(); }); });
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::win32
