// What the GUI tests share: a user at the modal windows (a script of steps
// run on each modal window as it appears), a program folder with the real
// library and its plugin, screenshots, and the check that every widget
// shows its field.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/main_window_view.hpp"
#include "gui/quorvel_program.hpp"
#include "scripted_ui.hpp"

class QTimer;

namespace quorvel::guitest {

namespace fs = std::filesystem;

// The modal windows a test expects, in order, and what it does in each.
// A timer looks for the active modal window; the front step whose name
// (object name or window title) matches it runs once. A modal window no
// step expects is recorded and closed, so that a test never hangs on it.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    void Expect(const QString& name, std::function<void(QWidget*)> act);
    // Steps not run yet, and the modal windows that were not expected.
    bool AllRun() const { return steps_.empty(); }
    QStringList Pending() const;
    QStringList unexpected;
    QStringList seen;  // every expected window, in the order it came

private:
    void Look();
    struct Step {
        QString name;
        std::function<void(QWidget*)> act;
    };
    std::vector<Step> steps_;
    std::unique_ptr<QTimer> timer_;
    QWidget* lastUnexpected_ = nullptr;
    std::vector<QWidget*> acting_;
};

// Clicks a child widget (button, radio button) by its object name; false
// when there is none.
bool Click(QWidget* window, const char* name);
// The label text or edit text of a child.
QString TextOf(QWidget* window, const char* name);
// Waits until `done` or the time is up (milliseconds); false: timed out.
bool WaitFor(const std::function<bool()>& done, int ms = 10000);

// Saves a picture of the window under build/screenshots (and xcb/ on that
// platform) and checks that something was drawn: not null, the window's
// size, and more than a handful of colours. Empty on success, else why not.
QString SaveScreenshot(QWidget* window, const QString& name);

// Every widget made for a field shows that field's visible and enabled
// state, and its text; every menu item its enabled and checked state. The
// mismatches, one per line.
QStringList WidgetsAgainstFields(const gui::MainWindowView& view);

// A program folder (the library, its plugin, the prototypes and the help
// books copied from the build), a user folder for the settings store, and a
// work folder; removed again by the destructor.
struct ProgramFolders {
    explicit ProgramFolders(const std::string& name);
    ~ProgramFolders();
    fs::path root;
    std::string programDir, userDir, work;  // each ends in the separator
    // The settings file and the stored editor, as `quorvel-cli config` leaves them.
    void WriteSettings(const std::string& assemblerDir, const std::string& sourceDir, const std::string& editor);
    ShellEnvironment Environment() const;
    // A copy of a bundled sample in the work folder.
    std::string Sample(const std::string& name) const;
};

// The about box of the start-up, closed as a user does once its OK button
// has appeared.
void CloseSplashWhenItMay(ModalScript& script);

}  // namespace quorvel::guitest
