/*
 * Binds the control fields of a shell form to Qt widgets. Each factory makes a widget, connects
 * the user's input either back into the field or to a handler, and registers through Also a
 * refresher that copies the field into the widget. Refresh runs every refresher in the order they
 * were added, with refreshing_ set so that signal handlers can tell writes by the program from
 * writes by the user. The refreshers hold the field by reference and the widget by pointer, so
 * both must still exist whenever Refresh runs.
 */
#include "gui/form_binding.hpp"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace quorvel::gui {

// Both directions use the local 8-bit encoding. The length is passed explicitly, so embedded nul
// bytes are kept.
QString ToQt(const std::string& text) { return QString::fromLocal8Bit(text.c_str(), static_cast<qsizetype>(text.size())); }
std::string FromQt(const QString& text) { return text.toLocal8Bit().toStdString(); }

// A system colour gives an empty string, which leaves the colour to the style. Otherwise rgb is
// written as six zero-padded hex digits; for example, 0xff gives "#0000ff".
QString ColourName(const TColour& colour) {
    if (colour.system) return QString();
    return QString("#%1").arg(colour.rgb, 6, 16, QChar('0'));
}

QString ColourStyle(const TColour& colour, const char* property) {
    if (colour.system) return QString();
    return QString("%1: %2;").arg(property, ColourName(colour));
}

namespace {

// Return or Enter presses the button that has the focus, as a space does;
// with the focus elsewhere a dialog gives them to its default button.
class FormButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The mask drops only KeypadModifier, so keypad Enter counts, while Shift or Ctrl with Enter
    // goes on to QPushButton. The key is accepted even when the button is disabled, so it never
    // reaches the dialog's default button.
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (isEnabled()) click();
            e->accept();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

void Common(QWidget* widget, const TControl& field) {
    widget->setVisible(field.visible);
    widget->setEnabled(field.enabled);
    widget->setToolTip(ToQt(field.hint));
}

}  // namespace

// Place runs at every refresh, so bound_ is searched first to record each widget only once. A
// nonzero left or top moves the rectangle; for example, left 20 with top 0 moves it to (20, 0),
// while both at 0 keep `at`. Geometry is set only when it differs, to avoid needless move and
// resize events.
void Bindings::Place(QWidget* widget, const TControl& field, QRect at) {
    if (std::none_of(bound_.begin(), bound_.end(), [widget](const Bound& b) { return b.widget == widget; }))
        bound_.push_back({widget, &field});
    // Where the form places or sizes a control itself, that wins.
    if (field.left != 0 || field.top != 0) at.moveTo(field.left, field.top);
    if (field.width > 0 && field.height > 0) at.setSize(QSize(field.width, field.height));
    if (widget->geometry() != at) widget->setGeometry(at);
}

void Bindings::Also(std::function<void()> refresh) { refreshers_.push_back(std::move(refresh)); }

void Bindings::Refresh() {
    refreshing_ = true;
    for (auto& r : refreshers_) r();
    refreshing_ = false;
}

QLabel* Bindings::Label(QWidget* parent, const char* name, TLabel& field, QRect at) {
    auto* w = new QLabel(parent);
    w->setObjectName(name);
    w->setTextFormat(Qt::PlainText);
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setText(ToQt(field.caption));
        // A view may wrap or centre a label of its own; the field says when
        // it must wrap, or stand to the right.
        if (field.wordWrap) w->setWordWrap(true);
        // Right alignment wins over word wrap. With neither flag set, the view's own alignment
        // stays as it is.
        if (field.rightAligned) w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else if (field.wordWrap) w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QString style = ColourStyle(field.colour, "color");
        if (field.bold) style += "font-weight: bold;";
        if (field.fontHeight > 0) style += QString("font-size: %1px;").arg(field.fontHeight);
        // The style sheet is compared before it is set, because setting one makes the widget
        // polish itself again.
        if (w->styleSheet() != style) w->setStyleSheet(style);
    });
    return w;
}

QPushButton* Bindings::Button(QWidget* parent, const char* name, TButton& field, QRect at,
                              std::function<void()> click) {
    auto* w = new FormButton(parent);
    w->setObjectName(name);
    // With auto-default off, getting the focus does not make a button the default; only
    // field.isDefault does.
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, w, [click] { click(); });
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setText(ToQt(field.caption));
        w->setDefault(field.isDefault);
    });
    return w;
}

QLineEdit* Bindings::Edit(QWidget* parent, const char* name, TEdit& field, QRect at) {
    auto* w = new QLineEdit(parent);
    w->setObjectName(name);
    // textEdited fires only for the user's typing, not for setText, so no refreshing_ check is
    // needed here.
    QObject::connect(w, &QLineEdit::textEdited, w, [&field](const QString& t) { field.text = FromQt(t); });
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setReadOnly(field.readOnly);
        QString text = ToQt(field.text);
        // The text is replaced only when it differs, which keeps the cursor where the user left
        // it.
        if (w->text() != text) w->setText(text);
    });
    return w;
}

QPlainTextEdit* Bindings::Memo(QWidget* parent, const char* name, TMemo& field, QRect at) {
    auto* w = new QPlainTextEdit(parent);
    w->setObjectName(name);
    // textChanged also fires for setPlainText during Refresh, hence the guard. Splitting "a\nb"
    // gives {"a","b"}, and "a\n" gives {"a",""}. Empty text splits into one empty line, which is
    // cleared so that an empty memo has no lines.
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, w, &field] {
        if (refreshing_) return;
        field.lines.clear();
        for (const QString& line : w->toPlainText().split('\n')) field.lines.push_back(FromQt(line));
        if (field.lines.size() == 1 && field.lines[0].empty()) field.lines.clear();
    });
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setReadOnly(field.readOnly);
        QStringList lines;
        for (const auto& l : field.lines) lines << ToQt(l);
        QString text = lines.join('\n');
        if (w->toPlainText() != text) w->setPlainText(text);
    });
    return w;
}

QListWidget* Bindings::List(QWidget* parent, const char* name, TListBox& field, QRect at) {
    auto* w = new QListWidget(parent);
    w->setObjectName(name);
    // clear, addItems and setCurrentRow during Refresh all emit this signal; the guard keeps them
    // from overwriting itemIndex. With no row selected, the row is -1.
    QObject::connect(w, &QListWidget::currentRowChanged, w, [this, &field](int row) {
        if (!refreshing_) field.itemIndex = row;
    });
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        // A sorted list box's items are in their order already: the window
        // sorts them as they come, and a text changed later stays in place.
        QStringList items;
        for (const auto& i : field.items) items << ToQt(i);
        QStringList shown;
        for (int i = 0; i < w->count(); ++i) shown << w->item(i)->text();
        // The whole text lists are compared, so the list is rebuilt, and its selection reset, only
        // when the items change.
        if (shown != items) {
            w->clear();
            w->addItems(items);
        }
        if (w->currentRow() != field.itemIndex) w->setCurrentRow(field.itemIndex);
    });
    return w;
}

QComboBox* Bindings::Combo(QWidget* parent, const char* name, TComboBox& field, QRect at,
                           std::function<void(int)> change) {
    auto* w = new QComboBox(parent);
    w->setObjectName(name);
    // activated fires only on the user's choice, not on setCurrentIndex, so refreshing never calls
    // change.
    QObject::connect(w, &QComboBox::activated, w, [change](int index) { change(index); });
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        QStringList items;
        for (const auto& i : field.items) items << ToQt(i);
        QStringList shown;
        for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
        if (shown != items) {
            w->clear();
            w->addItems(items);
        }
        w->setCurrentIndex(field.itemIndex);
    });
    return w;
}

QRadioButton* Bindings::Radio(QWidget* parent, const char* name, TRadioButton& field, QRect at,
                              std::function<void()> click) {
    auto* w = new QRadioButton(parent);
    w->setObjectName(name);
    // The window says which button is checked, not the button itself.
    w->setAutoExclusive(false);
    QObject::connect(w, &QRadioButton::clicked, w, [click] { click(); });
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setText(ToQt(field.caption));
        w->setChecked(field.checked);
    });
    return w;
}

QGroupBox* Bindings::RadioGroup(QWidget* parent, const char* name, TRadioGroup& field, QRect at,
                                std::function<void(int)> click) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    // These are held in shared_ptrs so the buttons and the last items shown persist from one run
    // of the refresher to the next.
    auto buttons = std::make_shared<std::vector<QRadioButton*>>();
    auto shownItems = std::make_shared<std::vector<std::string>>();
    Also([this, box, &field, at, click, buttons, shownItems] {
        Common(box, field);
        Place(box, field, at);
        box->setTitle(ToQt(field.caption));
        // Buttons are rebuilt only when the items change, and the old ones are deleted first. Each
        // button sits 23 pixels below the one before it, starting at 20, so item 2 is at y 66. Its
        // width is taken from the box as it is at that moment.
        if (*shownItems != field.items) {
            for (auto* b : *buttons) delete b;
            buttons->clear();
            for (std::size_t i = 0; i < field.items.size(); ++i) {
                auto* b = new QRadioButton(ToQt(field.items[i]), box);
                b->setObjectName(QString("%1_%2").arg(box->objectName()).arg(i));
                b->setAutoExclusive(false);
                b->setGeometry(10, 20 + 23 * static_cast<int>(i), box->width() - 16, 20);
                const int index = static_cast<int>(i);
                // With a click handler, the handler decides what happens. Without one, the index
                // goes straight into itemIndex, and the next refresh checks the matching button.
                QObject::connect(b, &QRadioButton::clicked, b, [&field, click, index] {
                    if (click) click(index);
                    else field.itemIndex = index;
                });
                b->show();
                buttons->push_back(b);
            }
            *shownItems = field.items;
        }
        // Every refresh sets the checked states from itemIndex. An index of -1, or one past the
        // end, leaves every button unchecked.
        for (std::size_t i = 0; i < buttons->size(); ++i)
            (*buttons)[i]->setChecked(static_cast<int>(i) == field.itemIndex);
    });
    return box;
}

QGroupBox* Bindings::Panel(QWidget* parent, const char* name, TPanel& field, QRect at) {
    auto* w = new QGroupBox(parent);
    w->setObjectName(name);
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setTitle(ToQt(field.caption));
    });
    return w;
}

QSpinBox* Bindings::Spin(QWidget* parent, const char* name, TSpinEdit& field, QRect at) {
    auto* w = new QSpinBox(parent);
    w->setObjectName(name);
    // The range covers every int except the lowest, and value is narrowed to int when it is shown.
    w->setRange(-2147483647, 2147483647);
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        w->setValue(static_cast<int>(field.value));
    });
    return w;
}

}  // namespace quorvel::gui
