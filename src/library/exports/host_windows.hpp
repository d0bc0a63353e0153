// Where Tolvane's exports show the checker's window and the assembler's
// message box. A caller that runs a Qt application gets real windows from
// the small plugin library beside Tolvane (TolvaneQt), which alone links Qt;
// on Windows, any other windowed program gets the system's own windows,
// which Tolvane makes itself; every other caller (the command line, a C
// program, a process without a display) gets the console. Tolvane itself
// never links Qt: it loads the plugin only into a process that has loaded
// Qt's widgets library, and the plugin alone asks Qt whether a widgets
// application runs on the calling thread.
#pragma once

#include <string>

#include "common/ui_port.hpp"
#include "library/checker/travik_presenter.hpp"

namespace quorvel::library {

// What the plugin gives: its message boxes and its checker's window, both
// for the calling thread. kWindowsPluginVersion changes whenever this
// record or the classes it points to change, so that a plugin of another
// build is not used.
inline constexpr int kWindowsPluginVersion = 1;
struct WindowsPlugin {
    int version = kWindowsPluginVersion;
    UiPort* ui = nullptr;
    travik::TravikPresenter* presenter = nullptr;
};

// The plugin's one export: its windows, or null when the calling thread is
// not the GUI thread of a Qt widgets application.
inline constexpr const char* kWindowsPluginEntry = "TolvaneQtWindows";
using WindowsPluginEntry = const WindowsPlugin* (*)();

// The plugin's file name, as the platform spells a library.
std::string WindowsPluginFileName();

// The windows for this call: the plugin's when the process has loaded Qt's
// widgets library and the plugin beside Tolvane finds a widgets application
// on this thread; else, on Windows, the system's own when the process's
// program is a windowed one; else the console ones given.
struct HostWindows {
    UiPort* ui;
    travik::TravikPresenter* presenter;
};
HostWindows FindHostWindows(UiPort& consoleUi, travik::TravikPresenter& consolePresenter);

}  // namespace quorvel::library
