// The test program's entry: a GUI program, so that Tolvane treats it as one,
// whose GoogleTest report still goes to standard output (under Wine, the
// terminal's; on Windows, a console the program attaches to).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include <gtest/gtest.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Output already going somewhere (a pipe, a file, Wine's terminal) stays.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool hasOutput = out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (!hasOutput && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
