#include "library/exports/host_windows.hpp"

#include "common/host_process.hpp"
#include "common/platform.hpp"

#ifdef _WIN32
#include "library/win32/caller_kind.hpp"
#include "library/win32/native_windows.hpp"
#endif

namespace quorvel::library {

namespace {

// Qt's widgets library, by the name the system loads it under. A process
// that has it may run a widgets application; whether one runs, on this
// thread, only the plugin can ask Qt.
#ifdef _WIN32
constexpr const char* kQtWidgetsLibrary = "Qt6Widgets.dll";
#else
constexpr const char* kQtWidgetsLibrary = "libQt6Widgets.so.6";
#endif

}  // namespace

std::string WindowsPluginFileName() {
    std::string name = TolvaneLibraryFileName();
    return name.insert(name.find('.'), "Qt");
}

namespace {

// The plugin's windows, when the process runs a Qt widgets application on
// this thread.
const WindowsPlugin* QtWindows() {
    if (!LibraryLoaded(kQtWidgetsLibrary)) return nullptr;
    const std::string folder = FolderOfCodeAt(reinterpret_cast<const void*>(&FindHostWindows));
    if (folder.empty()) return nullptr;
    void* plugin = LoadLibraryForGood(folder + WindowsPluginFileName());
    auto entry = reinterpret_cast<WindowsPluginEntry>(SymbolOf(plugin, kWindowsPluginEntry));
    const WindowsPlugin* windows = entry ? entry() : nullptr;
    if (!windows || windows->version != kWindowsPluginVersion || !windows->ui || !windows->presenter) return nullptr;
    return windows;
}

}  // namespace

HostWindows FindHostWindows(UiPort& consoleUi, travik::TravikPresenter& consolePresenter) {
    if (const WindowsPlugin* qt = QtWindows()) return {qt->ui, qt->presenter};
#ifdef _WIN32
    if (win32::CallerIsWindowedProgram()) return {&win32::NativeUi(), &win32::NativePresenter()};
#endif
    return {&consoleUi, &consolePresenter};
}

}  // namespace quorvel::library
