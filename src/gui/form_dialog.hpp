// A modal window of the shell in Qt: a dialog placed and sized as its form
// says, whose widgets follow the form's fields. Every handler runs through
// Run, which refreshes the widgets afterwards and ends the dialog once the
// form has its result. Closing it any other way (the frame, Escape) is the
// form's CloseOtherwise, unless the form refuses to close that way.
#pragma once

#include <QDialog>

#include <functional>

#include "gui/form_binding.hpp"
#include "shell/controls.hpp"

namespace quorvel::gui {

class FormDialog : public QDialog {
public:
    enum class Frame { Fixed, FixedWithoutButtons, Sizeable };

    FormDialog(TFormBase& form, const char* name, Frame frame, std::function<void()> closeOtherwise);

    // Shows the window modally: its FormShow first, then the user until the
    // form is closed.
    void ShowModal(const std::function<void()>& formShow);

    void Run(const std::function<void()>& handler);
    void Refresh();
    void reject() override;

    Bindings bind;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TFormBase& form_;
    std::function<void()> closeOtherwise_;
    Frame frame_;
};

}  // namespace quorvel::gui
