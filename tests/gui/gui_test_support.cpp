/*
 * Helpers for the GUI tests. ModalScript checks every 25 ms for the active modal window and runs
 * the front expected step on it; a modal window that no step expects is recorded and, if it is a
 * dialog, rejected after three seconds. Click, TextOf and WaitFor drive and read widgets by object
 * name while keeping the event loop turning, and SaveScreenshot and WidgetsAgainstFields check
 * what is drawn and bound. ProgramFolders builds a throwaway tree under the temp folder from build
 * files. Queue a script's steps before the call that opens the modal window, because that call
 * blocks in the window's own event loop and only the timer reaches it.
 */
#include "gui_test_support.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QElapsedTimer>

#include <algorithm>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui/form_binding.hpp"
#include "shell/settings.hpp"
#include "shell/system_ports.hpp"

namespace quorvel::guitest {

// The timer starts at once, but its ticks fire only while some event loop runs, and that includes
// a modal dialog's exec loop.
ModalScript::ModalScript() : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Look(); });
    timer_->start(25);
}

ModalScript::~ModalScript() = default;

// Steps are kept in the order added, and only the front one can ever match.
void ModalScript::Expect(const QString& name, std::function<void(QWidget*)> act) {
    steps_.push_back({name, std::move(act)});
}

QStringList ModalScript::Pending() const {
    QStringList names;
    for (const auto& s : steps_) names << s.name;
    return names;
}

void ModalScript::Look() {
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing is modal, or the modal widget is not shown yet: try again on the next tick.
    if (!modal || !modal->isVisible()) return;
    if (qEnvironmentVariableIsSet("QUORVEL_SCRIPT_DEBUG"))
        qDebug() << "modal" << modal << modal->windowTitle() << "acting" << acting_.size() << "next" << Pending();
    // A step still at work on its window; a window it opens is the next step's.
    if (std::find(acting_.begin(), acting_.end(), modal) != acting_.end()) return;
    // A window that matches a later step, not the front one, falls through and is treated as
    // unexpected.
    if (!steps_.empty() && (modal->objectName() == steps_.front().name || modal->windowTitle() == steps_.front().name)) {
        // The step leaves the queue before it runs, so a later tick cannot start it a second time;
        // acting_ makes later ticks skip this window while its step is still running.
        Step step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        seen << step.name;
        acting_.push_back(modal);
        // Run from a timer of its own: this one does not fire again while
        // one of its ticks is still running, and the step's clicks may open
        // the next modal window.
        QTimer::singleShot(0, modal, [this, modal, act = std::move(step.act)] {
            act(modal);
            // Runs only after act returns, so any modal window act opened meanwhile was free to
            // match the next step.
            acting_.erase(std::find(acting_.begin(), acting_.end(), modal));
        });
        return;
    }
    // Each unexpected window is scheduled for closing only once, not once per tick.
    if (modal == lastUnexpected_) return;
    // Give a window that is about to be expected a moment; then close it.
    lastUnexpected_ = modal;
    QTimer::singleShot(3000, modal, [this, modal] {
        // Do nothing if, by now, the window is no longer the active modal or another unexpected
        // window has taken its place.
        if (QApplication::activeModalWidget() != modal || modal != lastUnexpected_) return;
        unexpected << (modal->objectName() + " \"" + modal->windowTitle() + "\"");
        // Only a QDialog is rejected; any other modal widget is recorded but left open.
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        lastUnexpected_ = nullptr;
    });
}

// A hidden or disabled button returns false instead of being clicked, so QVERIFY(Click(...)) also
// checks that the user could press it. The click lands on the button's centre.
bool Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(name);
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 2, button->height() / 2));
    return true;
}

// Label, then line edit, then button: the first widget of those kinds with that name wins, and an
// empty string means none was found.
QString TextOf(QWidget* window, const char* name) {
    if (auto* label = window->findChild<QLabel*>(name)) return label->text();
    if (auto* edit = window->findChild<QLineEdit*>(name)) return edit->text();
    if (auto* button = window->findChild<QAbstractButton*>(name)) return button->text();
    return QString();
}

// The condition is tested before the clock, so one already true returns at once. qWait keeps
// events and timers, ModalScript's among them, running between 20 ms polls.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

QString SaveScreenshot(QWidget* window, const QString& name) {
    QString folder = QString(QUORVEL_BUILD_DIR) + "/screenshots";
    // Platforms other than offscreen get their own subfolder, so their pictures do not overwrite
    // each other.
    if (QGuiApplication::platformName() != "offscreen") folder += "/" + QGuiApplication::platformName();
    fs::create_directories(gui::FromQt(folder));
    QPixmap picture = window->grab();
    if (picture.isNull()) return name + ": nothing was drawn";
    if (picture.size() != window->size())
        return QString("%1: drawn %2x%3, window %4x%5")
            .arg(name)
            .arg(picture.width())
            .arg(picture.height())
            .arg(window->width())
            .arg(window->height());
    QImage image = picture.toImage();
    QSet<QRgb> colours;
    // Every third pixel in each direction is sampled, stopping at 8 distinct colours; a 300x200
    // window gives at most 100x67 samples.
    for (int y = 0; y < image.height() && colours.size() < 8; y += 3)
        for (int x = 0; x < image.width() && colours.size() < 8; x += 3) colours.insert(image.pixel(x, y));
    if (colours.size() < 8) return name + ": the picture is nearly blank";
    if (!picture.save(folder + "/" + name + ".png")) return name + ": cannot save the picture";
    return QString();
}

QStringList WidgetsAgainstFields(const gui::MainWindowView& view) {
    QStringList problems;
    for (const auto& b : view.Bound().BoundWidgets()) {
        const QString name = b.widget->objectName();
        // A mismatch is when isHidden equals visible; hidden with visible false is agreement.
        if (b.widget->isHidden() == b.field->visible) problems << name + ": visible differs";
        // WA_ForceDisabled is set only when the widget itself was disabled, unlike isEnabled,
        // which also follows the parent, so this compares the widget's own state with the field.
        if (b.widget->testAttribute(Qt::WA_ForceDisabled) == b.field->enabled) problems << name + ": enabled differs";
        if (b.widget->toolTip() != gui::ToQt(b.field->hint)) problems << name + ": hint differs";
        if (auto* label = qobject_cast<QLabel*>(b.widget)) {
            // The static_cast relies on the binding pairing each QLabel with a TLabel field, each
            // QPushButton with a TButton, and each QLineEdit with a TEdit.
            if (label->text() != gui::ToQt(static_cast<const TLabel*>(b.field)->caption)) problems << name + ": text differs";
        } else if (auto* button = qobject_cast<QPushButton*>(b.widget)) {
            if (button->text() != gui::ToQt(static_cast<const TButton*>(b.field)->caption)) problems << name + ": caption differs";
        } else if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
            if (edit->text() != gui::ToQt(static_cast<const TEdit*>(b.field)->text)) problems << name + ": text differs";
        }
    }
    for (const auto& i : view.BoundItems()) {
        const QString name = i.action->objectName();
        if (i.action->isEnabled() != i.item->enabled) problems << name + ": enabled differs";
        // Checked state is compared only for checkable actions.
        if (i.action->isCheckable() && i.action->isChecked() != i.item->checked) problems << name + ": checked differs";
    }
    return problems;
}

ProgramFolders::ProgramFolders(const std::string& name) {
    // The platform name in the folder name keeps runs on different platforms apart, and remove_all
    // clears what an earlier run left.
    root = fs::temp_directory_path() / ("quorvel_gui_" + name + "_" + gui::FromQt(QGuiApplication::platformName()));
    fs::remove_all(root);
    for (const char* sub : {"prog", "user", "work", "work/src", "work/asm"}) fs::create_directories(root / sub);
    programDir = WithTrailingSeparator((root / "prog").string());
    userDir = WithTrailingSeparator((root / "user").string());
    work = WithTrailingSeparator((root / "work").string());
    const fs::path build = QUORVEL_BUILD_DIR;
    std::string plugin = TolvaneLibraryFileName();
    // The plugin's name is the library's name with "Qt" inserted before its first dot.
    plugin.insert(plugin.find('.'), "Qt");
    for (const std::string& file : {TolvaneLibraryFileName(), plugin, std::string("mdl610a.mod"),
                                    std::string("mdl612a.mod"), std::string("mdl712a.mod"),
                                    std::string("mdl713a.mod"), std::string("Quorvel.html"),
                                    std::string("Tolvane.html")})
        fs::copy_file(build / file, programDir + file);
}

ProgramFolders::~ProgramFolders() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    fs::remove_all(root, ec);
}

void ProgramFolders::WriteSettings(const std::string& assemblerDir, const std::string& sourceDir,
                                   const std::string& editor) {
    // The settings file goes in the program folder, while the editor goes into the store in the
    // user folder.
    WriteFileAtomically(programDir + kSettingsFileName, SettingsFileText(assemblerDir, sourceDir));
    FileSettingsStore store(userDir + kStoreFileName);
    store.CreateKey(kEditorKey);
    store.WriteString(kEditorKey, kEditorValueName, editor);
}

ShellEnvironment ProgramFolders::Environment() const {
    ShellEnvironment environment;
    environment.programPath = programDir + "quorvel";
    environment.userConfigDir = userDir;
    // A fixed screen size makes window placement the same on every machine.
    environment.screenWidth = 1280;
    environment.screenHeight = 1024;
    environment.programDirWritable = true;
    return environment;
}

std::string ProgramFolders::Sample(const std::string& name) const {
    std::string to = work + name;
    // overwrite_existing means a repeated call puts the sample back to its bundled bytes.
    fs::copy_file(fs::path(QUORVEL_BUILD_DIR) / "samples" / name, to, fs::copy_options::overwrite_existing);
    return to;
}

void CloseSplashWhenItMay(ModalScript& script) {
    script.Expect("TfmAbout", [](QWidget* box) {
        // This runs inside the step's own single-shot callback, so waiting here keeps the splash's
        // timers running until OK appears. The wait's result is ignored, and Click quietly does
        // nothing if OK never shows.
        WaitFor([box] {
            auto* ok = box->findChild<QPushButton*>("OkBtn");
            return ok && ok->isVisible();
        });
        Click(box, "OkBtn");
    });
}

}  // namespace quorvel::guitest
