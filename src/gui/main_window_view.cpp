/*
 * Builds the main window's widgets from TForm1's fields and keeps them in step with the form. The
 * constructor makes the menus from MainMenuLayout, five tab pages and three status panels. For
 * each of them it registers a lambda with bind_ that copies the field into the widget. Refresh
 * runs those lambdas, moves the focus, makes or refreshes the preview window and closes the window
 * once the form is closed. Menu clicks and F1 go through Run, which calls the form's handler and
 * then Refresh, so the form holds the state and the widgets only mirror it.
 */
#include "gui/main_window_view.hpp"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "gui/preview_view.hpp"

namespace quorvel::gui {

namespace {

constexpr int kStatusBarHeight = 20;

}  // namespace

MainWindowView::MainWindowView(TForm1& form) : form_(form) {
    setObjectName("TForm1");
    BuildMenus();

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PCon1");
    // Each tab is 4 pixels lower than the form's tabHeight: a tabHeight of 24 gives 20-px tabs.
    pages_->setStyleSheet(QString("QTabBar::tab { height: %1px; }").arg(form_.PCon1.tabHeight - 4));
    QWidget* page[5];
    // Pages are named TabSheet1 to TabSheet5 and titled from form_.PCon1.tabs, which must hold at
    // least five captions.
    for (int i = 0; i < 5; ++i) {
        page[i] = new QWidget();
        page[i]->setObjectName(QString("TabSheet%1").arg(i + 1));
        pages_->addTab(page[i], ToQt(form_.PCon1.tabs[static_cast<std::size_t>(i)]));
    }
    BuildInputPage(page[0]);
    BuildSourcePage(page[1]);
    BuildOutputPage(page[2]);
    BuildAirPage(page[3]);
    BuildConfigurationPage(page[4]);
    // A tab switch is written back to the form, except while bind_ reports Refreshing: then the
    // switch came from the refresh lambda below copying the form's own index.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!bind_.Refreshing()) form_.PCon1.activePageIndex = index;
    });
    setCentralWidget(pages_);

    auto* bar = new QStatusBar(this);
    bar->setObjectName("sBar");
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QString("sBarPanel%1").arg(i));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Each panel takes the fixed width of the matching sBar entry of the form.
        panels_[i]->setFixedWidth(form_.sBar[i].width);
        bar->addWidget(panels_[i]);
    }
    setStatusBar(bar);

    // Runs on every Refresh; the page is set only when it differs, so no needless currentChanged
    // is raised.
    bind_.Also([this] {
        setWindowTitle(ToQt(form_.caption));
        for (int i = 0; i < 3; ++i) panels_[i]->setText(ToQt(form_.sBar[i].text));
        if (pages_->currentIndex() != form_.PCon1.activePageIndex) pages_->setCurrentIndex(form_.PCon1.activePageIndex);
    });
    // Comes after BuildMenus, because the menu bar's height enters the window height.
    PlaceAsForm();
    Refresh();
}

MainWindowView::~MainWindowView() = default;

// Wraps a member handler of the form in a callable that goes through Run, so the widgets refresh
// after it.
std::function<void()> MainWindowView::Click(void (TForm1::*handler)()) {
    return [this, handler] { Run([this, handler] { (form_.*handler)(); }); };
}

void MainWindowView::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    for (const MenuLayout& menu : MainMenuLayout()) {
        QMenu* m = bar->addMenu(ToQt(menu.caption).trimmed());
        m->setToolTipsVisible(true);
        // Radio items with the same groupIndex share one QActionGroup per menu, made on first use,
        // so checking one unchecks the rest.
        std::map<int, QActionGroup*> groups;
        for (const MenuEntry& entry : menu.entries) {
            if (!entry.item) {
                m->addSeparator();
                continue;
            }
            TMenuItem& item = form_.*entry.item;
            QAction* action = m->addAction(ToQt(item.caption));
            action->setObjectName(entry.name);
            // With no hint the tooltip is the caption without its '&' marks: "&Open" shows as
            // "Open".
            action->setToolTip(item.hint.empty() ? action->text().remove('&') : ToQt(item.hint));
            action->setStatusTip(ToQt(item.hint));
            if (item.radioItem) {
                action->setCheckable(true);
                if (!groups[item.groupIndex]) groups[item.groupIndex] = new QActionGroup(m);
                groups[item.groupIndex]->addAction(action);
            }
            auto handler = entry.handler;
            connect(action, &QAction::triggered, this, [this, handler] { Run([this, handler] { (form_.*handler)(); }); });
            actions_[entry.name] = action;
            items_.push_back({action, &item});
            // The lambda holds a reference into form_ and reads the current field on each refresh,
            // so the form must outlive the window.
            bind_.Also([action, &item] {
                action->setEnabled(item.enabled);
                action->setVisible(item.visible);
                if (action->isCheckable()) action->setChecked(item.checked);
            });
        }
    }
}

QAction* MainWindowView::MenuAction(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindowView::PlaceAsForm() {
    // The form's client area lies below the menu bar, as the frame's does.
    const int menuHeight = menuBar()->sizeHint().height();
    // A 400-px client area under a 22-px menu bar gives a fixed 422-px window.
    setFixedSize(form_.clientWidth, menuHeight + form_.clientHeight);
    move(form_.left, form_.top);
}

void MainWindowView::Run(const std::function<void()>& handler) {
    handler();
    Refresh();
}

void MainWindowView::Refresh() {
    bind_.Refresh();
    // Focus moves only when activeControl names another control than last time; focused_ is
    // updated even when no child has that object name, so the search is not repeated.
    if (form_.activeControl != focused_) {
        focused_ = form_.activeControl;
        if (auto* w = findChild<QWidget*>(ToQt(focused_))) w->setFocus();
    }
    // The preview window is made on the first Refresh that finds it visible and is then kept. Once
    // the form hides it, it is still refreshed while shown, so its own Refresh can hide it.
    if (form_.Preview.visible) {
        if (!preview_) preview_ = std::make_unique<PreviewView>(form_.Preview, this);
        preview_->Refresh();
    } else if (preview_ && preview_->isVisible()) {
        preview_->Refresh();
    }
    // The isVisible check keeps close, and the closeEvent it raises, from repeating.
    if (form_.closed && isVisible()) close();
}

void MainWindowView::RepaintNow() {
    Refresh();
    repaint();
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    // The title bar's close box asks as File > Exit does.
    if (!form_.closed) form_.Exit1Click();
    // If the form is still open after its Exit handler, the close is ignored and the window stays.
    if (!form_.closed) {
        event->ignore();
        return;
    }
    // The preview is a separate top-level window, so it is closed along with this one.
    if (preview_) preview_->close();
    event->accept();
}

void MainWindowView::keyPressEvent(QKeyEvent* event) {
    // F1 asks for the help topic of the control with the focus, or of the
    // nearest control around it that has one.
    if (event->key() == Qt::Key_F1) {
        // Walks from the focused widget up through its parents. The first helpContext above 0
        // wins; a widget without the property reads as 0.
        for (QWidget* w = focusWidget(); w; w = w->parentWidget()) {
            int context = w->property("helpContext").toInt();
            if (context > 0) {
                Run([this, context] { form_.ContextHelp(context); });
                return;
            }
        }
    }
    // F1 with no topic found, and every other key, gets the default handling.
    QMainWindow::keyPressEvent(event);
}

}  // namespace quorvel::gui
