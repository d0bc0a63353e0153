// uPickDir's window: the folder as editable text, the folder tree, the drive.
#include <QKeyEvent>
#include <QLineEdit>

#include "gui/folder_list.hpp"
#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/uPickDir.hpp"

namespace quorvel::gui {

namespace {

// Enter in the path field moves the tree; it does not press the OK button.
class EnterFilter : public QObject {
public:
    explicit EnterFilter(std::function<void()> enter) : enter_(std::move(enter)) {}
    // Only Return and Enter key presses are taken, running enter_ and stopping the event; every
    // other event goes on to the line edit.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        enter_();
        return true;
    }

private:
    std::function<void()> enter_;
};

}  // namespace

void ShowPickDirectoryWindow(TPickDirectory& form) {
    FormDialog d(form, "TPickDirectory", FormDialog::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    QLineEdit* edit = b.Edit(&d, "Edit1", form.Edit1, {8, 8, 304, 24});
    // The filter and the lambdas capture locals of this function by reference, so they must not
    // outlive the call to ShowModal at its end.
    EnterFilter enter([&] { d.Run([&] { form.Edit1KeyEnter(); }); });
    edit->installEventFilter(&enter);
    auto* tree = new FolderList(&d, "DirectoryListBox1",
                                [&](const std::string& path) { d.Run([&] { form.DirectoryListBox1Change(path); }); });
    tree->setGeometry(8, 40, 304, 216);
    // Each refresh shows the form's DirectoryListBox1 value in the tree.
    b.Also([&form, tree] { tree->Show(form.DirectoryListBox1); });
    b.Combo(&d, "DriveComboBox1", form.DriveComboBox1, {8, 264, 304, 24},
            [&](int i) { d.Run([&] { form.DriveComboBox1Change(i); }); });
    b.Button(&d, "OkBtn", form.OkBtn, {8, 300, 96, 30}, [&] { d.Run([&] { form.OkBtnClick(); }); });
    b.Button(&d, "CancelBtn", form.CancelBtn, {112, 300, 96, 30}, [&] { d.Run([&] { form.CancelBtnClick(); }); });
    b.Button(&d, "HelpBtn", form.HelpBtn, {216, 300, 96, 30}, [&] { d.Run([&] { form.HelpBtnClick(); }); });
    // FormShow is given to ShowModal, after all widgets above are built and bound.
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
