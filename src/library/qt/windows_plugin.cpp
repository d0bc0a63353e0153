// TolvaneQt, the plugin that gives Tolvane's exports real windows inside a
// Qt application: the checker's window and the message boxes.
#include <QApplication>
#include <QThread>

#include "library/exports/host_windows.hpp"
#include "library/qt/qt_dialogs.hpp"
#include "library/qt/travik_window.hpp"

#if defined(_WIN32)
#define TOLVANE_QT_EXPORT extern "C" __declspec(dllexport)
#else
#define TOLVANE_QT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TOLVANE_QT_EXPORT const quorvel::library::WindowsPlugin* TolvaneQtWindows() {
    // Widgets exist only in a widgets application, and only on its thread.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return nullptr;
    static quorvel::QtDialogUi ui;
    static quorvel::travik::QtTravikPresenter presenter;
    static const quorvel::library::WindowsPlugin windows{quorvel::library::kWindowsPluginVersion, &ui, &presenter};
    return &windows;
}
