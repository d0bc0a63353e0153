// The widgets of a window, each made for one control field of a shell
// window and named after it. Refresh copies every field into its widget;
// what the user types goes straight back into its field; a click runs the
// handler given for it. The shell decides, the widgets only show.
#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "shell/controls.hpp"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace quorvel::gui {

// Texts of the shell (8-bit, the file system's bytes for paths) as Qt's.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

class Bindings {
public:
    // Widgets are placed at `at` unless their field names a size of its own.
    QLabel* Label(QWidget* parent, const char* name, TLabel& field, QRect at);
    QPushButton* Button(QWidget* parent, const char* name, TButton& field, QRect at, std::function<void()> click);
    QLineEdit* Edit(QWidget* parent, const char* name, TEdit& field, QRect at);
    QPlainTextEdit* Memo(QWidget* parent, const char* name, TMemo& field, QRect at);
    QListWidget* List(QWidget* parent, const char* name, TListBox& field, QRect at);
    QComboBox* Combo(QWidget* parent, const char* name, TComboBox& field, QRect at, std::function<void(int)> change);
    QRadioButton* Radio(QWidget* parent, const char* name, TRadioButton& field, QRect at, std::function<void()> click);
    // A radio group: one button per item; a click gives the item's index to
    // `click`, or, without one, makes it the group's choice.
    QGroupBox* RadioGroup(QWidget* parent, const char* name, TRadioGroup& field, QRect at,
                          std::function<void(int)> click = {});
    QGroupBox* Panel(QWidget* parent, const char* name, TPanel& field, QRect at);
    QSpinBox* Spin(QWidget* parent, const char* name, TSpinEdit& field, QRect at);
    // Anything else to copy at every refresh.
    void Also(std::function<void()> refresh);

    void Refresh();
    // Every widget made for a control field, with its field.
    struct Bound {
        QWidget* widget;
        const TControl* field;
    };
    const std::vector<Bound>& BoundWidgets() const { return bound_; }
    // True while Refresh writes into the widgets: their change signals then
    // come from the program, not the user.
    bool Refreshing() const { return refreshing_; }

private:
    void Place(QWidget* widget, const TControl& field, QRect at);

    std::vector<std::function<void()>> refreshers_;
    std::vector<Bound> bound_;
    bool refreshing_ = false;
};

// A colour of the shell as a style sheet's "#rrggbb"; empty for the
// system's own. ColourStyle gives "property: #rrggbb;" or nothing.
QString ColourName(const TColour& colour);
QString ColourStyle(const TColour& colour, const char* property);

}  // namespace quorvel::gui
