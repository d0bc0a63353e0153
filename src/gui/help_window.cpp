/*
 * A help browser window. Open loads a book file and jumps to the topic's anchor. Opening a
 * different book clears the history, so Back stays within that book and Contents returns to the
 * book's start. While a modal dialog is active, the window becomes a child of that dialog and runs
 * modally itself, then detaches again.
 */
#include "gui/help_window.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/form_binding.hpp"
#include "shell/help_books.hpp"

namespace quorvel::gui {

HelpWindow::HelpWindow() {
    setObjectName("HelpWindow");
    setWindowFlags(Qt::Window);
    resize(680, 540);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout();
    auto* contents = new QPushButton("&Contents", this);
    contents->setObjectName("btnContents");
    auto* back = new QPushButton("&Back", this);
    back->setObjectName("btnBack");
    auto* close = new QPushButton("C&lose", this);
    close->setObjectName("btnClose");
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpText");
    // With this off, a clicked link is not handed to the system's browser.
    browser_->setOpenExternalLinks(false);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The window title follows the title of each document that is loaded.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
}

void HelpWindow::Open(const std::string& path, int topic) {
    QUrl url = QUrl::fromLocalFile(ToQt(path));
    // The comparison ignores the fragment, so moving to another topic in the same book keeps the
    // Back history.
    if (browser_->source().adjusted(QUrl::RemoveFragment) != url) {
        browser_->clearHistory();
        browser_->setSource(url);  // the book's start is its home
    }
    url.setFragment(QString::fromStdString(HelpAnchorFor(topic)));
    browser_->setSource(url);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        // Parenting to the modal dialog with Qt::Window keeps this a separate top-level window
        // above that dialog. exec blocks until the help window is closed, and then the window is
        // detached again.
        setParent(modal, Qt::Window);
        exec();
        setParent(nullptr, Qt::Window);
        return;
    }
    show();
    raise();
    activateWindow();
}

}  // namespace quorvel::gui
