#include "library/exports/host_windows.hpp"

#include "common/host_process.hpp"
#include "common/platform.hpp"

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

HostWindows FindHostWindows(UiPort& consoleUi, travik::TravikPresenter& consolePresenter) {
    HostWindows console{&consoleUi, &consolePresenter};
    if (!LibraryLoaded(kQtWidgetsLibrary)) return console;
    const std::string folder = FolderOfCodeAt(reinterpret_cast<const void*>(&FindHostWindows));
    if (folder.empty()) return console;
    void* plugin = LoadLibraryForGood(folder + WindowsPluginFileName());
    auto entry = reinterpret_cast<WindowsPluginEntry>(SymbolOf(plugin, kWindowsPluginEntry));
    const WindowsPlugin* windows = entry ? entry() : nullptr;
    if (!windows || windows->version != kWindowsPluginVersion || !windows->ui || !windows->presenter) return console;
    return {windows->ui, windows->presenter};
}

}  // namespace quorvel::library
