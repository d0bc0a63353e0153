// The program's start-up on the real program object, with Qt's own message
// boxes and file dialogs driven as a user does: a first run asks for the
// folders and then for an editor before the splash; a run with its
// settings in place shows only the splash; the main window then stands
// where and as large as it should, and closing it asks first.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui_test_support.hpp"
#include "shell/settings.hpp"
#include "shell/system_ports.hpp"

namespace quorvel::guitest {

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void firstRunAsksForFoldersThenEditorThenShowsTheSplash();
    void withSettingsOnlyTheSplashComesFirst();
};

namespace {

// Presses the button of a message box that has the given role.
void Press(QWidget* box, QMessageBox::StandardButton which) {
    auto* message = qobject_cast<QMessageBox*>(box);
    QVERIFY(message);
    QTest::mouseClick(message->button(which), Qt::LeftButton);
}

// The splash: no OK at first and no way to close it, then OK.
void SplashAsAUserMeetsIt(ModalScript& script, bool& checked) {
    script.Expect("TfmAbout", [&checked](QWidget* box) {
        QCOMPARE(box->windowTitle(), QString("About Quorvel"));
        QCOMPARE(box->size(), QSize(480, 360));
        auto* timer = box->findChild<QTimer*>("Timer1");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 500);
        // Until its timer has fired the box has no OK and cannot be closed
        // (a machine slow enough may let the timer fire before this look).
        if (!box->findChild<QWidget*>("OkBtn")->isVisible()) {
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            QVERIFY(box->isVisible());
            QVERIFY(!box->findChild<QWidget*>("OkBtn")->isVisible() || timer->isActive());
        }
        QVERIFY(WaitFor([box] { return box->findChild<QWidget*>("OkBtn")->isVisible(); }, 5000));
        checked = true;
        QVERIFY(Click(box, "OkBtn"));
    });
}

void ExpectMainWindowAsStated(gui::QuorvelProgram& program) {
    gui::MainWindowView& view = program.Window();
    QVERIFY(view.isVisible());
    QCOMPARE(view.windowTitle(), QString("Aircraft Constructors .mdl File Disassembler/Rebuilder"));
    // The client area below the menu bar is 664 x 429; the frame's height,
    // title bar and menu bar included, is the form's 470.
    QCOMPARE(view.width(), 664);
    QCOMPARE(view.height() - view.menuBar()->height(), 429);
    QCOMPARE(program.Form().height, 470);
    QCOMPARE(view.statusBar()->findChild<QWidget*>("sBarPanel0")->width(), 120);
    QCOMPARE(view.statusBar()->findChild<QWidget*>("sBarPanel1")->width(), 180);
    QCOMPARE(view.statusBar()->findChild<QWidget*>("sBarPanel2")->width(), 300);
    // Centred on the screen as the form placed it.
    QCOMPARE(view.pos(), QPoint(program.Form().left, program.Form().top));
}

void CloseAskingFirst(gui::QuorvelProgram& program, ModalScript& script) {
    gui::MainWindowView& view = program.Window();
    QString question;
    script.Expect("MessageBox", [&](QWidget* box) {
        question = qobject_cast<QMessageBox*>(box)->text();
        Press(box, QMessageBox::No);
    });
    view.close();
    QVERIFY(view.isVisible());
    QCOMPARE(question, QString("Are you sure you want to close Quorvel now?"));
    script.Expect("MessageBox", [](QWidget* box) { Press(box, QMessageBox::Yes); });
    view.MenuAction("Exit1")->trigger();
    QVERIFY(!view.isVisible());
}

}  // namespace

void StartupTest::firstRunAsksForFoldersThenEditorThenShowsTheSplash() {
    ProgramFolders folders("first_run");
    qputenv("WINEPREFIX", QByteArray::fromStdString((folders.root / "no_wine").string()));
    const std::string editor = folders.work + "myeditor";
    WriteFileAtomically(editor, std::string("#!/bin/sh\n"));
    gui::QuorvelProgram program(folders.Environment());  // Qt's own dialogs
    ModalScript script;

    script.Expect("TfrmConfig", [&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Quorvel Default Directories"));
        QVERIFY(TextOf(w, "AsmDir").isEmpty() && TextOf(w, "SourceDir").isEmpty());
        QTest::keyClicks(w->findChild<QLineEdit*>("AsmDir"), QString::fromStdString(folders.work + "asm"));
        QTest::keyClicks(w->findChild<QLineEdit*>("SourceDir"), QString::fromStdString(folders.work + "src"));
        QVERIFY(Click(w, "btnSaveCfg"));
    });
    script.Expect("MessageBox", [](QWidget* box) {
        QCOMPARE(qobject_cast<QMessageBox*>(box)->text(), QString("Configuration Saved"));
        Press(box, QMessageBox::Ok);
    });
    // The editor question: cancelled once, which is refused, then answered.
    script.Expect("Select Editor to Use for Editing Source Files", [](QWidget* dialog) {
        qobject_cast<QFileDialog*>(dialog)->reject();
    });
    script.Expect("MessageBox", [](QWidget* box) {
        QCOMPARE(qobject_cast<QMessageBox*>(box)->text(), QString("You must select an editor for use with the program"));
        Press(box, QMessageBox::Ok);
    });
    script.Expect("Select Editor to Use for Editing Source Files", [&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files->selectedNameFilter().startsWith("Program Files"));
        // The user types the program's path and presses Enter.
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        QTest::keyClicks(name, QString::fromStdString(editor));
        QTest::keyClick(name, Qt::Key_Return);
    });
    bool splash = false;
    SplashAsAUserMeetsIt(script, splash);

    program.Start();
    QVERIFY2(script.AllRun(), qPrintable(script.Pending().join(", ")));
    QCOMPARE(script.seen, QStringList({"TfrmConfig", "MessageBox", "Select Editor to Use for Editing Source Files",
                                       "MessageBox", "Select Editor to Use for Editing Source Files", "TfmAbout"}));
    QVERIFY(splash);
    ExpectMainWindowAsStated(program);
    // What the user chose is kept for the next run.
    QCOMPARE(QString::fromStdString(program.Form().settings.editorPath), QString::fromStdString(editor));
    auto saved = ReadTextFile(folders.programDir + kSettingsFileName);
    QVERIFY(saved);
    QCOMPARE(QString::fromStdString(*saved),
             QString::fromStdString(SettingsFileText(folders.work + "asm", folders.work + "src")));
    CloseAskingFirst(program, script);
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(", ")));
}

void StartupTest::withSettingsOnlyTheSplashComesFirst() {
    ProgramFolders folders("settings_in_place");
    qputenv("WINEPREFIX", QByteArray::fromStdString((folders.root / "no_wine").string()));
    folders.WriteSettings(folders.work + "asm", folders.work + "src", "/usr/bin/true");
    gui::QuorvelProgram program(folders.Environment());
    ModalScript script;
    bool splash = false;
    SplashAsAUserMeetsIt(script, splash);
    program.Start();
    QCOMPARE(script.seen, QStringList({"TfmAbout"}));
    QVERIFY(splash);
    ExpectMainWindowAsStated(program);
    CloseAskingFirst(program, script);
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(", ")));
}

}  // namespace quorvel::guitest

QObject* MakeStartupTest() { return new quorvel::guitest::StartupTest; }

#include "startup_test.moc"
