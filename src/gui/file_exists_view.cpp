// Unit2's window, "File Exists": overwrite, keep, or cancel (also Escape).
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/Unit2.hpp"

namespace quorvel::gui {

void ShowFileExistsWindow(TForm2& form) {
    // Escape is the cancel button's.
    FormDialog d(form, "TForm2", FormDialog::Frame::FixedWithoutButtons, [&form] { form.BitBtn3Click(); });
    d.setStyleSheet(QString("QDialog#TForm2 { background-color: %1 }").arg(ColourName(form.colour)));
    Bindings& b = d.bind;
    // The question in characters 16 pixels high takes two lines.
    b.Label(&d, "Label1", form.Label1, {8, 2, 425, 42})->setWordWrap(true);
    QPushButton* yes = b.Button(&d, "BitBtn1", form.BitBtn1, {8, 46, 208, 30}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    yes->setIcon(d.style()->standardIcon(QStyle::SP_DialogYesButton));
    QPushButton* no = b.Button(&d, "BitBtn2", form.BitBtn2, {225, 46, 208, 30}, [&] { d.Run([&] { form.BitBtn2Click(); }); });
    no->setIcon(d.style()->standardIcon(QStyle::SP_DialogNoButton));
    QPushButton* cancel = b.Button(&d, "BitBtn3", form.BitBtn3, {8, 80, 425, 30}, [&] { d.Run([&] { form.BitBtn3Click(); }); });
    cancel->setIcon(d.style()->standardIcon(QStyle::SP_DialogCancelButton));
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
