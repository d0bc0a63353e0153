/*
 * Couples a QDialog to a TFormBase. The window flags come from Frame, a refresher keeps the title
 * and size in step with the form, and ShowModal runs the show, interact and close cycle. Every
 * handler goes through Run, whose Refresh ends exec once the form reports that it is closed.
 * reject and closeEvent route the user's closing through closeOtherwise_ instead of closing the
 * dialog directly.
 */
#include "gui/form_dialog.hpp"

#include <QCloseEvent>

#include <utility>

namespace quorvel::gui {

FormDialog::FormDialog(TFormBase& form, const char* name, Frame frame, std::function<void()> closeOtherwise)
    : QDialog(nullptr), form_(form), closeOtherwise_(std::move(closeOtherwise)), frame_(frame) {
    setObjectName(name);
    Qt::WindowFlags flags = Qt::Dialog;
    if (frame == Frame::FixedWithoutButtons)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    else if (frame == Frame::Fixed)
        flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint;
    setWindowFlags(flags);
    bind.Also([this] {
        setWindowTitle(ToQt(form_.caption));
        // A positive client size takes precedence over the form's outer size.
        const int w = form_.clientWidth > 0 ? form_.clientWidth : form_.width;
        const int h = form_.clientHeight > 0 ? form_.clientHeight : form_.height;
        if (frame_ == Frame::Sizeable) {
            // A sizeable dialog is resized only while it is hidden, so the user's own resizing is
            // kept once it is shown.
            if (size() != QSize(w, h) && !isVisible()) resize(w, h);
        } else if (size() != QSize(w, h)) {
            setFixedSize(w, h);
        }
    });
}

void FormDialog::ShowModal(const std::function<void()>& formShow) {
    formShow();
    Refresh();
    move(form_.left, form_.top);
    // FormShow may already have closed the form, in which case the dialog is never shown.
    if (!form_.Closed()) exec();
    // If exec ends while the form is still open, closeOtherwise_ gives the form its chance to
    // close.
    if (!form_.Closed() && closeOtherwise_) closeOtherwise_();
}

void FormDialog::Refresh() {
    bind.Refresh();
    if (form_.Closed() && isVisible()) done(form_.modalResult == ModalResult::Ok ? Accepted : Rejected);
}

void FormDialog::Run(const std::function<void()>& handler) {
    handler();
    Refresh();
}

void FormDialog::reject() {
    if (!closeOtherwise_) return;  // this window closes only through its own buttons
    closeOtherwise_();
    Refresh();
}

void FormDialog::closeEvent(QCloseEvent* event) {
    // Closing by the frame while the form is open is ignored here and goes through reject, so the
    // form decides.
    if (!form_.Closed()) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace quorvel::gui
