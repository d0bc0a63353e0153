// UScaErr's window: the assembler's log, OK to accept, Abort to reject.
#include <QPlainTextEdit>
#include <QStyle>
#include <QPushButton>

#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/UScaErr.hpp"

namespace quorvel::gui {

void ShowErrorLogWindow(TFmScaErr& form) {
    FormDialog d(form, "TFmScaErr", FormDialog::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    QPlainTextEdit* log = b.Memo(&d, "RichEdit1", form.RichEdit1, {8, 8, 328, 144});
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPushButton* ok = b.Button(&d, "BitBtn1", form.BitBtn1, {78, 160, 88, 30}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    ok->setIcon(d.style()->standardIcon(QStyle::SP_DialogOkButton));
    QPushButton* abort = b.Button(&d, "BitBtn2", form.BitBtn2, {178, 160, 88, 30}, [&] { d.Run([&] { form.BitBtn2Click(); }); });
    abort->setIcon(d.style()->standardIcon(QStyle::SP_DialogCancelButton));
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
