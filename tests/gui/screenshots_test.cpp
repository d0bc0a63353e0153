// A picture of every window, for a person to look at: every tab of the
// main window with a model open, the configuration window, the about box,
// the error log, "File Exists", the texture folder, the folder picker, the
// Preview, the checker's window and the help window, under
// build/screenshots/. A window that cannot be drawn fails the test.
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui/help_window.hpp"
#include "gui/preview_view.hpp"
#include "gui_test_support.hpp"
#include "shell/uConfig.hpp"
#include "shell/uPickDir.hpp"
#include "shell/uSelDir.hpp"

namespace quorvel::guitest {

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindow();
};

void ScreenshotTest::everyWindow() {
    ProgramFolders folders("screenshots");
    const std::string src = folders.work + "src" + PathSeparator();
    folders.WriteSettings(folders.work + "asm", src, "/usr/bin/true");
    // The model in an aircraft's "model" folder, its textures beside it.
    fs::create_directories(folders.root / "work" / "Cub" / "model");
    fs::create_directories(folders.root / "work" / "Cub" / "texture");
    const std::string sample = (folders.root / "work" / "Cub" / "model" / "cub_aafconv98.mdl").string();
    fs::copy_file(fs::path(QUORVEL_BUILD_DIR) / "samples" / "cub_aafconv98.mdl", sample);
    for (const char* t : {"fuselage.bmp", "fuselage_LM.bmp", "wing.bmp"})
        WriteFileAtomically((folders.root / "work" / "Cub" / "texture" / t).string(), std::string("BM"));
    // Three simulators, as a Wine prefix's registry names them.
    const fs::path prefix = folders.root / "wine";
    for (const char* sim : {"FS98", "FS2000", "FS2002"}) fs::create_directories(prefix / "drive_c" / sim / "Aircraft");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    WriteFileAtomically((prefix / "system.reg").string(),
                        std::string("WINE REGISTRY Version 2\n\n"
                                    "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1\n"
                                    "\"Path\"=\"C:\\\\FS98\"\n\n"
                                    "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\7.0] 1\n"
                                    "\"Path\"=\"C:\\\\FS2000\"\n\n"
                                    "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] 1\n"
                                    "\"EXE Path\"=\"C:\\\\FS2002\"\n"));
    qputenv("WINEPREFIX", QByteArray::fromStdString(prefix.string()));

    ScriptedUi dialogs;
    gui::QuorvelProgram program(folders.Environment(), &dialogs);
    program.Ports().timer.shortenedIntervalMs = 100;
    TForm1& form = program.Form();
    gui::MainWindowView& view = program.Window();
    ModalScript script;
    QStringList failures;
    auto shoot = [&](QWidget* w, const char* name) {
        QString why = SaveScreenshot(w, name);
        if (!why.isEmpty()) failures << why;
    };

    script.Expect("TfmAbout", [&](QWidget* box) {
        WaitFor([box] { return box->findChild<QWidget*>("OkBtn")->isVisible(); });
        shoot(box, "about");
        Click(box, "OkBtn");
    });
    program.Start();
    QCOMPARE(form.rgInstSim.items.size(), std::size_t(3));

    dialogs.openAnswers = {sample};
    QVERIFY(Click(&view, "sbOpen"));
    QVERIFY(form.Opened());
    const char* tabNames[] = {"main_1_input", "main_2_source", "main_3_output", "main_4_air", "main_5_configuration"};
    view.findChild<QWidget*>("Panel3")->setVisible(true);  // the counts panel, as a click on its label shows it
    form.Panel3.visible = true;
    for (int i = 0; i < 5; ++i) {
        view.Pages()->setCurrentIndex(i);
        QTest::qWait(50);
        shoot(&view, tabNames[i]);
    }
    view.Pages()->setCurrentIndex(0);

    // The Preview beside it.
    QVERIFY(Click(&view, "btnPreview"));
    QVERIFY(view.Preview());
    view.Preview()->resize(860, 520);
    QTest::qWait(100);
    shoot(view.Preview(), "preview");
    view.Preview()->close();

    // The listing saved twice: the second time "File Exists" asks.
    view.Pages()->setCurrentIndex(1);
    dialogs.saveAnswers = {src + "cub.scx", src + "cub.scx"};
    QVERIFY(Click(&view, "btnOK"));
    script.Expect("TForm2", [&](QWidget* w) {
        shoot(w, "file_exists");
        Click(w, "BitBtn1");
    });
    QVERIFY(Click(&view, "btnOK"));

    // The nose drawn twice as long in the listing.
    std::string listing = ReadTextFile(src + "cub.scx").value_or("");
    for (std::size_t at = 0, n = 0; n < 4 && (at = listing.find("\t1200\t;", at)) != std::string::npos; ++n)
        listing.replace(at, 6, "\t2400\t");
    QVERIFY(WriteFileAtomically(src + "cub.scx", listing));

    // The error log of a failed assembly, each error beside its listing line.
    QVERIFY(Click(&view, "rgAsmblr_2"));
    QVERIFY(WriteFileAtomically(src + "broken.scx", std::string("; a listing\r\nArea( R )\r\n\r\n  bogus( 1 )\r\n"
                                                                "  Points( 0 1 2 3 )\r\nEndA\r\n")));
    dialogs.openAnswers = {src + "broken.scx"};
    QVERIFY(Click(&view, "btnReload"));
    script.Expect("TFmScaErr", [&](QWidget* w) {
        QVERIFY(w->findChild<QWidget*>("memSource")->isVisible());
        shoot(w, "error_log_traced");
        Click(w, "BitBtn2");
    });
    QVERIFY(Click(&view, "sbComp"));
    QVERIFY(WaitFor([&] { return script.AllRun(); }));
    dialogs.openAnswers = {src + "cub.scx"};
    QVERIFY(Click(&view, "btnReload"));

    // The error log of a clean assembly.
    script.Expect("TFmScaErr", [&](QWidget* w) {
        shoot(w, "error_log");
        Click(w, "BitBtn1");
    });
    QVERIFY(Click(&view, "sbComp"));
    QVERIFY(WaitFor([&] { return view.Pages()->currentIndex() == 2; }));
    shoot(&view, "main_3_output_assembled");

    // Updated in place, the model is drawn as it is now: the long nose.
    dialogs.answers = {MessageAnswer::No};  // no backup
    QVERIFY(Click(&view, "sbUpdate"));
    view.Pages()->setCurrentIndex(0);
    QVERIFY(Click(&view, "btnPreview"));
    view.Preview()->resize(860, 520);
    QTest::qWait(100);
    shoot(view.Preview(), "preview_updated");
    view.Preview()->close();

    // The checker's window, from the library.
    script.Expect("TTravikForm", [&](QWidget* w) {
        shoot(w, "checker");
        Click(w, "btnExit");
    });
    view.Pages()->setCurrentIndex(0);
    QVERIFY(Click(&view, "btnTravik"));

    // The configuration window, and the folder picker behind its Browse.
    dialogs.openAnswers = {std::nullopt};  // the editor stays
    script.Expect("TfrmConfig", [&](QWidget* w) {
        shoot(w, "configuration");
        Click(w, "btnAsm");
        w->close();  // its close box: nothing saved
    });
    script.Expect("TPickDirectory", [&](QWidget* w) {
        shoot(w, "pick_directory");
        Click(w, "CancelBtn");
    });
    view.MenuAction("UpdateConfigFile1")->trigger();

    // The texture folder window, as the night-texture search asks it.
    script.Expect("TSelDir", [&](QWidget* w) {
        shoot(w, "texture_folder");
        Click(w, "BitBtn2");
    });
    FileDialogRequest request;
    request.title = "A/c Texture Files are in";
    request.initialDir = (folders.root / "work" / "Cub" / "texture").string();
    QVERIFY(!AskTextureFolder(form.SelDir, program.Ports().ui, request, form.top, form.left));

    // The help window at the assembler's topic: F1 on the group.
    view.Pages()->setCurrentIndex(1);
    view.activateWindow();
    view.findChild<QWidget*>("rgAsmblr_0")->setFocus();
    QTest::keyClick(view.findChild<QWidget*>("rgAsmblr_0"), Qt::Key_F1);
    auto* help = program.Ports().help.Window();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->Browser()->source().fragment(), QString("topic630"));
    QTest::qWait(100);
    shoot(help, "help");
    help->close();

    dialogs.answers = {MessageAnswer::Yes};
    view.close();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    QVERIFY2(script.AllRun(), qPrintable(script.Pending().join(", ")));
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(", ")));
}

}  // namespace quorvel::guitest

QObject* MakeScreenshotTest() { return new quorvel::guitest::ScreenshotTest; }

#include "screenshots_test.moc"
