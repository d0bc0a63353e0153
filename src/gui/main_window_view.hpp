// Unit1's window, the main window, in Qt: the menu bar, the five tabs and
// the status bar, each widget bound to a field of TForm1. Every command
// runs the form's handler and then shows the fields again.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gui/form_binding.hpp"
#include "shell/Unit1.hpp"

class QAction;
class QLabel;
class QTabWidget;

namespace quorvel::gui {

class PreviewView;

class MainWindowView : public QMainWindow {
public:
    explicit MainWindowView(TForm1& form);
    ~MainWindowView() override;

    // Runs a handler of the form, then shows the fields.
    void Run(const std::function<void()>& handler);
    // Shows the form's fields in the widgets; closes the window once the
    // form is closed.
    void Refresh();
    // The fields at once, painted without returning to the event loop.
    void RepaintNow();
    // Places and sizes the window as the form says.
    void PlaceAsForm();

    QAction* MenuAction(const std::string& name) const;
    QTabWidget* Pages() const { return pages_; }
    PreviewView* Preview() const { return preview_.get(); }
    const Bindings& Bound() const { return bind_; }
    // A menu item with its field, as made from the menu layout.
    struct BoundItem {
        QAction* action;
        const TMenuItem* item;
    };
    const std::vector<BoundItem>& BoundItems() const { return items_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void BuildInputPage(QWidget* page);
    void BuildSourcePage(QWidget* page);
    void BuildOutputPage(QWidget* page);
    void BuildAirPage(QWidget* page);
    void BuildConfigurationPage(QWidget* page);
    // A handler of the form, as a click runs it.
    std::function<void()> Click(void (TForm1::*handler)());

    TForm1& form_;
    Bindings bind_;
    QTabWidget* pages_ = nullptr;
    QLabel* panels_[3] = {};
    std::map<std::string, QAction*> actions_;
    std::vector<BoundItem> items_;
    std::unique_ptr<PreviewView> preview_;
    std::string focused_;
};

}  // namespace quorvel::gui
