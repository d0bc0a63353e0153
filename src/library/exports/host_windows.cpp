#include "library/exports/host_windows.hpp"

#include "common/host_process.hpp"
#include "common/platform.hpp"

namespace quorvel::library {

namespace {

// QCoreApplication's pointer to the application object, exported by Qt's
// core library; not null while an application object exists.
constexpr const char* kQtApplicationSymbol = "_ZN16QCoreApplication4selfE";
constexpr const char* kQtCoreModule = "Qt6Core.dll";

bool QtApplicationRuns() {
    auto* self = static_cast<void* const*>(LoadedSymbol(kQtCoreModule, kQtApplicationSymbol));
    return self != nullptr && *self != nullptr;
}

}  // namespace

std::string WindowsPluginFileName() {
    std::string name = TolvaneLibraryFileName();
    return name.insert(name.find('.'), "Qt");
}

HostWindows FindHostWindows(UiPort& consoleUi, travik::TravikPresenter& consolePresenter) {
    HostWindows console{&consoleUi, &consolePresenter};
    if (!QtApplicationRuns()) return console;
    const std::string folder = FolderOfCodeAt(reinterpret_cast<const void*>(&FindHostWindows));
    if (folder.empty()) return console;
    void* plugin = LoadLibraryForGood(folder + WindowsPluginFileName());
    auto entry = reinterpret_cast<WindowsPluginEntry>(SymbolOf(plugin, kWindowsPluginEntry));
    const WindowsPlugin* windows = entry ? entry() : nullptr;
    if (!windows || windows->version != kWindowsPluginVersion || !windows->ui || !windows->presenter) return console;
    return {windows->ui, windows->presenter};
}

}  // namespace quorvel::library
