/*
 * Connects the shell's ports to Qt. Each ShowModal overload hands its form to the matching window
 * function. The timer port wraps a QTimer whose timeout runs the shell's tick and then the
 * after-tick hook. The help port finds the help book and opens it in a single HelpWindow, made the
 * first time it is needed.
 */
#include "gui/qt_ports.hpp"

#include <QApplication>

#include "common/platform.hpp"
#include "gui/help_window.hpp"
#include "gui/modal_views.hpp"
#include "shell/file_names.hpp"

namespace quorvel::gui {

void QtShellUi::ShowModal(TfrmConfig& window) { ShowConfigWindow(window); }
void QtShellUi::ShowModal(TfmAbout& window) { ShowAboutWindow(window); }
void QtShellUi::ShowModal(TFmScaErr& window) { ShowErrorLogWindow(window); }
void QtShellUi::ShowModal(TForm2& window) { ShowFileExistsWindow(window); }
void QtShellUi::ShowModal(TSelDir& window) { ShowTextureFolderWindow(window); }
void QtShellUi::ShowModal(TPickDirectory& window) { ShowPickDirectoryWindow(window); }

QtTimerPort::QtTimerPort() {
    timer_.setObjectName("Timer1");
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // The tick runs before afterTick, so the window shows the fields the tick changed.
        if (tick_) tick_();
        if (afterTick_) afterTick_();
    });
}

void QtTimerPort::Start(int intervalMs, std::function<void()> tick) {
    tick_ = std::move(tick);
    // The asked interval is kept for AskedInterval even when a test runs the timer shorter.
    askedInterval_ = intervalMs;
    timer_.start(shortenedIntervalMs > 0 ? shortenedIntervalMs : intervalMs);
}

QtHelpPort::QtHelpPort(UiPort& ui) : ui_(ui) {}
QtHelpPort::~QtHelpPort() = default;

void QtHelpPort::ShowContents(const std::string& helpFile) { Show(helpFile, 0); }
void QtHelpPort::ShowTopic(const std::string& helpFile, int context) { Show(helpFile, context); }

void QtHelpPort::Show(const std::string& helpFile, int context) {
    const std::string book = HelpBookFor(helpFile);
    auto found = FindFileIgnoringCase(book);
    // A missing book gives an error message and opens no window.
    if (!found) {
        ui_.ShowMessage(MessageKind::Error, "Cannot find the help file " + book, MessageButtons::Ok);
        return;
    }
    // The help window is made on first use and reused for every later topic.
    if (!window_) window_ = std::make_unique<HelpWindow>();
    window_->Open(*found, context);
}

}  // namespace quorvel::gui
