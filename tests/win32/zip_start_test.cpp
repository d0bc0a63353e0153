// The program as a user gets it: unpacked from the Windows zip into a folder
// of its own and started by double-click, that is with nothing but its own
// folder around it. It must come up and show one of its start-up windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "shell/Unit1.hpp"
#include "win32/win_text.hpp"
#include "win32_test_support.hpp"

namespace quorvel::win32::test {
namespace {

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FirstShownWindow(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->process || !IsWindowVisible(hwnd)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

std::string CaptionOf(HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return FromWide(text);
}

TEST(FromTheZip, QuorvelExeStartsAndShowsItsFirstWindow) {
    const char* unpacked = std::getenv("QUORVEL_UNZIPPED");
    if (!unpacked || !*unpacked) GTEST_SKIP() << "QUORVEL_UNZIPPED names no unpacked package";
    const std::wstring folder = ToWide(unpacked);
    const std::wstring program = folder + L"\\Quorvel.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process))
        << "cannot start " << unpacked << "\\Quorvel.exe: error " << GetLastError();

    Search search{process.dwProcessId, nullptr};
    bool ended = false;
    for (int waited = 0; waited < 60000 && !search.found && !ended; waited += 200) {
        ended = WaitForSingleObject(process.hProcess, 200) == WAIT_OBJECT_0;
        if (!ended) EnumWindows(FirstShownWindow, reinterpret_cast<LPARAM>(&search));
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_FALSE(ended) << "Quorvel.exe ended with " << exitCode << " before it showed a window";
    EXPECT_NE(search.found, nullptr) << "no window of Quorvel.exe within 60 s";
    if (search.found) {
        // Settings decide which comes first: the folders to set, the
        // splash, or (once the splash is closed) the main window.
        const std::string caption = CaptionOf(search.found);
        EXPECT_TRUE(caption == "Quorvel Default Directories" || caption == "About Quorvel" || caption == kMainCaption)
            << caption;
        Sleep(500);  // let it paint before the picture
        EXPECT_TRUE(SaveScreenshot(search.found, "from_the_zip"));
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace quorvel::win32::test
