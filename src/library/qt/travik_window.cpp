/*
 * Shows a TTravikForm in a fixed-size Qt dialog. The constructor builds the widgets and connects
 * each button to the matching form handler. After each handler runs, Refresh copies the form's
 * fields into the widgets and ends the dialog once the form reports Closed.
 * QtTravikPresenter::ShowModal points the form's repaint callback at the window and runs FormShow
 * before the dialog executes. It executes the dialog only if the form is still open, then closes
 * the form and clears the callback before the window is destroyed.
 */
#include "library/qt/travik_window.hpp"

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "library/qt/qt_dialogs.hpp"

namespace quorvel::travik {

namespace {

QFont BoldFont(const char* family) {
    QFont font(family);
    font.setBold(true);
    return font;
}

}  // namespace

// The repair captions are read only here; Refresh updates their enabled state and the exit
// button's text, but never these captions.
TravikWindow::TravikWindow(TTravikForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName("TTravikForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kTravikWidth, kTravikHeight);
    setWindowTitle(QString::fromStdString(std::string(kTravikCaption)));

    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setReadOnly(true);
    edit1_->setGeometry(8, 8, kTravikWidth - 16, 24);

    richEdit1_ = new QPlainTextEdit(this);
    richEdit1_->setObjectName("RichEdit1");
    richEdit1_->setReadOnly(true);
    richEdit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setFont(BoldFont("Arial"));
    // The log above, the two repairs side by side below it, the exit
    // button in the corner.
    richEdit1_->setGeometry(8, 38, kTravikWidth - 16, kTravikHeight - 38 - 84);

    // The repair row runs from height - 78 to height - 46, which leaves 6 pixels below the log
    // (ending at height - 84) and 6 above the exit button at height - 40.
    const int repairTop = kTravikHeight - 78;
    corrBtn_ = new QPushButton(QString::fromStdString(form.CorrBtn.caption), this);
    corrBtn_->setObjectName("CorrBtn");
    // The repair buttons are bold in the dialog's own font family.
    corrBtn_->setFont(BoldFont(font().family().toStdString().c_str()));
    corrBtn_->setGeometry(8, repairTop, 232, 32);
    termEarlier_ = new QPushButton(QString::fromStdString(form.TermEarlier.caption), this);
    termEarlier_->setObjectName("TermEarlier");
    termEarlier_->setFont(corrBtn_->font());
    // Right-aligned: with its width of 233, the button ends 8 pixels from the right edge.
    termEarlier_->setGeometry(kTravikWidth - 8 - 233, repairTop, 233, 32);
    btnExit_ = new QPushButton(this);
    btnExit_->setObjectName("btnExit");
    btnExit_->setGeometry(kTravikWidth - 8 - 96, kTravikHeight - 40, 96, 32);

    connect(corrBtn_, &QPushButton::clicked, this, [this] { Run(&TTravikForm::CorrBtnClick); });
    connect(termEarlier_, &QPushButton::clicked, this, [this] { Run(&TTravikForm::TermEarlierClick); });
    connect(btnExit_, &QPushButton::clicked, this, [this] { Run(&TTravikForm::btnExitClick); });
}

void TravikWindow::Refresh() {
    edit1_->setText(QString::fromLocal8Bit(form_.Edit1.text.c_str()));
    const QString log = QString::fromLocal8Bit(form_.RichEdit1.text.c_str());
    // QPlainTextEdit keeps no '\r', so the log is compared without them, and an unchanged log is
    // not set again.
    if (richEdit1_->toPlainText() != QString(log).remove('\r')) richEdit1_->setPlainText(log);
    corrBtn_->setEnabled(form_.CorrBtn.enabled);
    termEarlier_->setEnabled(form_.TermEarlier.enabled);
    const bool ok = form_.btnExit.kind == ExitButtonKind::Ok;
    btnExit_->setText(ok ? "OK" : "Abort");
    btnExit_->setIcon(style()->standardIcon(ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton));
    btnExit_->setDefault(ok);
    // Ends exec; only ModalResult::Ok counts as Accepted, and every other result as Rejected.
    if (form_.Closed()) done(form_.modalResult == ModalResult::Ok ? Accepted : Rejected);
}

void TravikWindow::Run(void (TTravikForm::*handler)()) {
    (form_.*handler)();
    Refresh();
}

// Escape and the title-bar close go to the form rather than straight to closing; the window ends
// through Refresh, only if the form then reports Closed.
void TravikWindow::reject() {
    form_.CloseOtherwise();
    Refresh();
}

void QtTravikPresenter::ShowModal(TTravikForm& form) {
    TravikWindow window(form, DialogParent());
    // The callback holds a reference to this stack window, so it is cleared before ShowModal
    // returns.
    form.repaint = [&window] {
        window.Refresh();
        window.repaint();
    };
    form.FormShow();
    window.Refresh();
    // When FormShow has already closed the form, the window is never executed.
    if (!form.Closed()) window.exec();
    form.CloseOtherwise();
    form.repaint = nullptr;
}

}  // namespace quorvel::travik
