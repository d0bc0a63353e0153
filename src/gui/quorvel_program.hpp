// The desktop program as one object: the real ports, the main window's
// logic and its Qt window. main() makes one and starts it; the GUI tests
// make one with a scripted dialog port.
#pragma once

#include <memory>

#include "gui/main_window_view.hpp"
#include "gui/qt_ports.hpp"
#include "library/qt/qt_dialogs.hpp"
#include "shell/Unit1.hpp"
#include "shell/system_ports.hpp"

class QApplication;

namespace quorvel::gui {

// The program's look, set once on the application: one style and one font
// on every platform, so the windows keep the sizes they were laid out for.
void ApplyProgramLook(QApplication& app);

// Where the program runs: its own path, the user's configuration folder and
// the screen.
ShellEnvironment ProgramEnvironment();

struct ProgramPorts {
    explicit ProgramPorts(UiPort& dialogs, const ShellEnvironment& environment);
    QtShellUi ui;
    QtTimerPort timer;
    SystemProcessLauncher launcher;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<RegistryReader> registry;
    LibraryTolvane tolvane;
    QtHelpPort help;
};

class QuorvelProgram {
public:
    // `dialogs`: where message boxes and file dialogs go (null: Qt's own).
    QuorvelProgram(ShellEnvironment environment, UiPort* dialogs = nullptr);
    QuorvelProgram(const QuorvelProgram&) = delete;
    QuorvelProgram& operator=(const QuorvelProgram&) = delete;

    // The start-up: the form's FormShow (settings, simulators, assembler,
    // editor, splash), then the main window appears where the form put it.
    void Start();

    TForm1& Form() { return *form_; }
    MainWindowView& Window() { return *view_; }
    ProgramPorts& Ports() { return *ports_; }

private:
    QtDialogUi qtDialogs_;
    std::unique_ptr<ProgramPorts> ports_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<MainWindowView> view_;
};

}  // namespace quorvel::gui
