// The checker's window, the "File Checker", in Qt widgets: shows the fields
// of a TTravikForm, routes the clicks to its handlers, and closes when the
// form has its result.
#pragma once

#include <QDialog>

#include "library/checker/travik_form.hpp"
#include "library/checker/travik_presenter.hpp"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvel::travik {

class TravikWindow : public QDialog {
public:
    TravikWindow(TTravikForm& form, QWidget* parent);

    // Copies the form's fields into the widgets; closes the window once the
    // form has its result.
    void Refresh();
    void reject() override;

private:
    void Run(void (TTravikForm::*handler)());

    TTravikForm& form_;
    QLineEdit* edit1_;
    QPlainTextEdit* richEdit1_;
    QPushButton* corrBtn_;
    QPushButton* termEarlier_;
    QPushButton* btnExit_;
};

class QtTravikPresenter : public TravikPresenter {
public:
    void ShowModal(TTravikForm& form) override;
};

}  // namespace quorvel::travik
