// The shell's ports in Qt: the UI port (the shell's modal windows, and the
// message boxes and file dialogs of a dialog port), the timer, and the help
// viewer.
#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "shell/help_books.hpp"
#include "shell/ports.hpp"
#include "shell/shell_ui.hpp"

class QWidget;

namespace quorvel::gui {

class HelpWindow;

class QtShellUi : public ShellUi {
public:
    // Message boxes and file dialogs go to `dialogs`: Qt's own in the
    // program, answers from a script in the tests.
    explicit QtShellUi(UiPort& dialogs) : dialogs_(dialogs) {}
    // What Repaint does: the main window shows its fields at once.
    void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

    MessageAnswer ShowMessageBox(const MessageRequest& box) override { return dialogs_.ShowMessageBox(box); }
    std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override { return dialogs_.AskOpenFile(r); }
    std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override { return dialogs_.AskSaveFile(r); }
    std::optional<std::string> AskFolder(const FileDialogRequest& r) override { return dialogs_.AskFolder(r); }

    void ShowModal(TfrmConfig& window) override;
    void ShowModal(TfmAbout& window) override;
    void ShowModal(TFmScaErr& window) override;
    void ShowModal(TForm2& window) override;
    void ShowModal(TSelDir& window) override;
    void ShowModal(TPickDirectory& window) override;
    void Repaint() override {
        if (repaint_) repaint_();
    }

private:
    UiPort& dialogs_;
    std::function<void()> repaint_;
};

// A QTimer. After every tick the window shows its fields again (afterTick).
class QtTimerPort : public TimerPort {
public:
    QtTimerPort();
    void Start(int intervalMs, std::function<void()> tick) override;
    void Stop() override { timer_.stop(); }
    void SetAfterTick(std::function<void()> afterTick) { afterTick_ = std::move(afterTick); }

    // A test waits less: every interval becomes this one (0: as asked).
    int shortenedIntervalMs = 0;
    bool Running() const { return timer_.isActive(); }
    int Interval() const { return timer_.interval(); }
    int AskedInterval() const { return askedInterval_; }

private:
    QTimer timer_;
    std::function<void()> tick_, afterTick_;
    int askedInterval_ = 0;
};

// The help books beside the program (shell/help_books.hpp).
using quorvel::HelpBookFor;

class QtHelpPort : public HelpPort {
public:
    explicit QtHelpPort(UiPort& ui);
    ~QtHelpPort() override;
    void ShowContents(const std::string& helpFile) override;
    void ShowTopic(const std::string& helpFile, int context) override;
    // The help window, once shown.
    HelpWindow* Window() const { return window_.get(); }

private:
    void Show(const std::string& helpFile, int context);

    UiPort& ui_;
    std::unique_ptr<HelpWindow> window_;
};

}  // namespace quorvel::gui
