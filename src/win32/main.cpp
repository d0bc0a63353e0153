// Quorvel, the desktop program on Windows. Reads no arguments: everything
// it needs is in its settings, found at start-up.
#include <windows.h>
#include <commctrl.h>

#include "win32/modal_views.hpp"
#include "win32/quorvel_program.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    quorvel::win32::QuorvelProgram program(quorvel::win32::ProgramEnvironment(), nullptr,
                                           quorvel::win32::NativeModalViews());
    program.Window().onClosed = [] { PostQuitMessage(0); };
    program.Start();
    if (program.Form().closed) return 0;
    return quorvel::win32::RunMessageLoop(program.Window().Handle(), program.Window().Accelerators());
}
