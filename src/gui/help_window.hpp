// The help viewer: one window that shows a help book (an HTML file beside
// the program), at its start or at a numbered topic.
#pragma once

#include <QDialog>

#include <string>

class QTextBrowser;

namespace quorvel::gui {

class HelpWindow : public QDialog {
public:
    HelpWindow();
    // Shows the book at `path`; a topic above 0 scrolls to its anchor
    // "topicN". Modal while another modal window is open (it could not be
    // reached otherwise), a window beside the program else.
    void Open(const std::string& path, int topic);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace quorvel::gui
