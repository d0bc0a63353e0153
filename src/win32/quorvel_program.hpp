// The desktop program on Windows as one object: the real ports, the main
// window's logic and its native window. WinMain makes one and starts it; the
// tests make one with their own dialog port or modal views where they need.
#pragma once

#include <memory>

#include "shell/Unit1.hpp"
#include "shell/system_ports.hpp"
#include "win32/main_window_view.hpp"
#include "win32/win_ports.hpp"

namespace quorvel::win32 {

// Where the program runs: its own path, the user's configuration folder and
// the screen.
ShellEnvironment ProgramEnvironment();

struct ProgramPorts {
    ProgramPorts(UiPort& dialogs, ModalViews views, const ShellEnvironment& environment);
    WinShellUi ui;
    WinTimerPort timer;
    SystemProcessLauncher launcher;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<RegistryReader> registry;
    LibraryTolvane tolvane;
    BrowserHelpPort help;
};

class QuorvelProgram {
public:
    // `dialogs`: where message boxes and file dialogs go (null: Windows'
    // own); `views`: the modal windows' views.
    QuorvelProgram(ShellEnvironment environment, UiPort* dialogs, ModalViews views);
    QuorvelProgram(const QuorvelProgram&) = delete;
    QuorvelProgram& operator=(const QuorvelProgram&) = delete;

    // The start-up: the form's FormShow (settings and the configuration
    // window, simulators, assembler, the editor question, the splash), then
    // the main window appears where the form put it.
    void Start();

    TForm1& Form() { return *form_; }
    MainWindowView& Window() { return *view_; }
    ProgramPorts& Ports() { return *ports_; }

private:
    NativeDialogUi nativeDialogs_;
    std::unique_ptr<ProgramPorts> ports_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<MainWindowView> view_;
};

}  // namespace quorvel::win32
