// The shell's ports on Windows: the UI port (the shell's modal windows, and
// the message boxes and file dialogs of a dialog port), the timer, and the
// help books in the user's browser.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "shell/ports.hpp"
#include "shell/shell_ui.hpp"

namespace quorvel::win32 {

// The views of the shell's modal windows, one function each; the program
// takes them from NativeModalViews (modal_views.hpp), a test may put its own.
struct ModalViews {
    std::function<void(TfrmConfig&)> config;
    std::function<void(TfmAbout&)> about;
    std::function<void(TFmScaErr&)> errorLog;
    std::function<void(TForm2&)> fileExists;
    std::function<void(TSelDir&)> textureFolder;
    std::function<void(TPickDirectory&)> pickDirectory;
};

// Windows' own message boxes and common file dialogs, over the active
// window of the program. Paths come back in the ANSI code page; a chosen
// path that cannot be spelled there is refused with a message, never
// handed on as a name of some other file.
class NativeDialogUi : public UiPort {
public:
    MessageAnswer ShowMessageBox(const MessageRequest& box) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> AskFolder(const FileDialogRequest& request) override;

private:
    std::optional<std::string> Ask(const FileDialogRequest& request, bool save);
};

// The common dialogs' filter ("a|*.a|b|*.b") as their structure takes it:
// description and pattern each ended by a zero, the list by another.
std::wstring CommonDialogFilter(const std::string& filter);
// The flags and icon of a message box of the shell.
UINT MessageBoxStyle(const MessageRequest& box);
MessageAnswer AnswerOf(int messageBoxResult, MessageButtons buttons);

class WinShellUi : public ShellUi {
public:
    WinShellUi(UiPort& dialogs, ModalViews views) : dialogs_(dialogs), views_(std::move(views)) {}
    void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }
    ModalViews& Views() { return views_; }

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
    template <class Form>
    void Show(const std::function<void(Form&)>& view, Form& window, const char* name);

    UiPort& dialogs_;
    ModalViews views_;
    std::function<void()> repaint_;
};

// A timer of the Windows API on a message-only window of its own. After
// every tick the window shows its fields again (afterTick).
class WinTimerPort : public TimerPort {
public:
    WinTimerPort();
    ~WinTimerPort() override;
    WinTimerPort(const WinTimerPort&) = delete;
    WinTimerPort& operator=(const WinTimerPort&) = delete;

    void Start(int intervalMs, std::function<void()> tick) override;
    void Stop() override;
    void SetAfterTick(std::function<void()> afterTick) { afterTick_ = std::move(afterTick); }

    // A test waits less: every interval becomes this one (0: as asked).
    int shortenedIntervalMs = 0;
    bool Running() const { return running_; }
    int AskedInterval() const { return askedInterval_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    bool running_ = false;
    std::function<void()> tick_, afterTick_;
    int askedInterval_ = 0;
};

// The help book (an HTML file beside the program, shell/help_books.hpp)
// opened in the user's browser at the topic's anchor.
class BrowserHelpPort : public HelpPort {
public:
    explicit BrowserHelpPort(UiPort& ui) : ui_(ui) {}
    void ShowContents(const std::string& helpFile) override { Show(helpFile, 0); }
    void ShowTopic(const std::string& helpFile, int context) override { Show(helpFile, context); }

    // What opens the address; ShellExecuteW by default. A test looks only.
    std::function<bool(const std::wstring& url)> open;
    // The last address opened.
    std::wstring lastUrl;

private:
    void Show(const std::string& helpFile, int context);
    UiPort& ui_;
};

// A file's "file:///" address with an anchor: the path's characters beyond
// ASCII, blanks and the like percent-encoded in UTF-8.
std::wstring FileUrl(const std::wstring& path, const std::string& anchor);

}  // namespace quorvel::win32
