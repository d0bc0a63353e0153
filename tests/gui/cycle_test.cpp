// The whole cycle in the real widgets, on a bundled sample, as a user goes
// through it: clicks on buttons, menu items and tabs, typing, the mouse in
// the Preview. The program's message boxes and file dialogs are answered by
// a script; its own windows (the error log, the checker's window from the
// library, the splash) are driven as they appear. After every step the
// widgets show the form's fields, and the models written are the command
// line's, byte for byte.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui/preview_view.hpp"
#include "gui_test_support.hpp"
#include "output/air_texts.hpp"
#include "model_builder.hpp"
#include "output_fixtures.hpp"
#include "run_command.hpp"

namespace quorvel::guitest {

class WholeCycleTest : public QObject {
    Q_OBJECT

private slots:
    void fromOpenToCloseInTheWidgets();
};

namespace {

#define EXPECT_WIDGETS_SHOW_FIELDS(view)                                     \
    do {                                                                     \
        const QStringList problems = WidgetsAgainstFields(view);             \
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));       \
    } while (0)

std::vector<std::uint8_t> Bytes(const std::string& path) { return ReadWholeFile(path).value_or(std::vector<std::uint8_t>{}); }

}  // namespace

void WholeCycleTest::fromOpenToCloseInTheWidgets() {
    ProgramFolders folders("cycle");
    const std::string src = folders.work + "src" + PathSeparator();
    folders.WriteSettings(folders.work + "asm", src, "/usr/bin/true");
    const std::string sample = folders.Sample("cub_aafconv98.mdl");
    qputenv("WINEPREFIX", QByteArray::fromStdString((folders.root / "no_wine").string()));

    ScriptedUi dialogs;
    gui::QuorvelProgram program(folders.Environment(), &dialogs);
    program.Ports().timer.shortenedIntervalMs = 100;
    TForm1& form = program.Form();
    gui::MainWindowView& view = program.Window();
    ModalScript script;

    // Start-up: the splash, then the main window.
    CloseSplashWhenItMay(script);
    program.Start();
    QVERIFY(view.isVisible());
    QCOMPARE(view.windowTitle(), QString("Aircraft Constructors .mdl File Disassembler/Rebuilder"));
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // Open.
    dialogs.openAnswers = {sample};
    QVERIFY(Click(&view, "sbOpen"));
    QVERIFY2(form.Opened(), qPrintable(QString::fromStdString(dialogs.Texts().empty() ? "" : dialogs.Texts().back())));
    QCOMPARE(TextOf(&view, "sBarPanel0"), QString("cub_aafconv98.mdl"));
    QCOMPARE(TextOf(&view, "InFName"), QString::fromStdString(sample));
    QVERIFY(view.findChild<QWidget*>("sbNext")->hasFocus() || !view.isActiveWindow());
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // The counts panel shows and hides with a click on its label.
    QWidget* counts = view.findChild<QWidget*>("Panel3");
    QTest::mouseClick(view.findChild<QLabel*>("Label6"), Qt::LeftButton);
    QVERIFY(counts->isVisible() && form.Panel3.visible);
    QTest::mouseClick(view.findChild<QLabel*>("Label6"), Qt::LeftButton);
    QVERIFY(!counts->isVisible());

    // Next by Return on the button that has the focus, then the master
    // listing from the menu and back to the standard one.
    QTest::keyClick(view.findChild<QWidget*>("sbNext"), Qt::Key_Return);
    QCOMPARE(view.Pages()->currentIndex(), 1);
    view.MenuAction("SaveMaster")->trigger();
    QVERIFY(view.findChild<QRadioButton*>("rbMulti")->isChecked());
    QCOMPARE(TextOf(&view, "sBarPanel1"), QString("Multi Resolution Master Source"));
    QVERIFY(Click(&view, "rbFull"));
    QVERIFY(view.MenuAction("SaveSCX")->isChecked());
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // Save the listing.
    dialogs.saveAnswers = {src + "cub.scx"};
    QVERIFY(Click(&view, "btnOK"));
    QCOMPARE(QString::fromStdString(dialogs.dialogs.back().initialName), QString("cub_aafconv98.scx"));
    QCOMPARE(TextOf(&view, "SceFName"), QString::fromStdString(src + "cub.scx"));
    QCOMPARE(TextOf(&view, "Label8"), QString("Using Newly Saved Source File"));
    QVERIFY(view.findChild<QWidget*>("sbComp")->isEnabled());
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // Assemble with Tolvane: the log window after the timer's tick, then OK.
    QVERIFY(Click(&view, "rgAsmblr_2"));
    QCOMPARE(form.rgAsmblr.itemIndex, 2);
    QString logShown;
    script.Expect("TFmScaErr", [&](QWidget* w) {
        logShown = w->findChild<QPlainTextEdit*>("RichEdit1")->toPlainText();
        QVERIFY(Click(w, "BitBtn1"));
    });
    QVERIFY(Click(&view, "sbComp"));
    QCOMPARE(program.Ports().timer.AskedInterval(), 3000);
    QVERIFY(program.Ports().timer.Running());
    EXPECT_WIDGETS_SHOW_FIELDS(view);
    QVERIFY(WaitFor([&] { return view.Pages()->currentIndex() == 2; }));
    QVERIFY2(logShown.contains("Assembled OK"), qPrintable(logShown));
    QVERIFY(!program.Ports().timer.Running());
    QCOMPARE(TextOf(&view, "Label21"), QString("Input .mdl File can be Updated"));
    QCOMPARE(TextOf(&view, "BglFName"), QString::fromStdString(src + "cub.bgl"));
    QVERIFY(view.findChild<QRadioButton*>("rb1")->isChecked());
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // Update in place (no backup), then a new model.
    dialogs.answers = {MessageAnswer::No};
    QVERIFY(Click(&view, "sbUpdate"));
    QCOMPARE(TextOf(&view, "sBarPanel1"), QString(".mdl File has been updated"));
    QVERIFY(view.findChild<QWidget*>("sbFly")->isEnabled());
    dialogs.saveAnswers = {folders.work + "new.mdl"};
    view.MenuAction("NewMdl1")->trigger();
    QCOMPARE(TextOf(&view, "OutFName"), QString::fromStdString(folders.work + "new.mdl"));
    QVERIFY(view.findChild<QWidget*>("OutFName")->isVisible());
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // The command line, on another copy of the same sample.
    const fs::path cliFolder = folders.root / "cli";
    fs::create_directories(cliFolder);
    const std::string cliModel = (cliFolder / "cub_aafconv98.mdl").string();
    fs::copy_file(fs::path(QUORVEL_BUILD_DIR) / "samples" / "cub_aafconv98.mdl", cliModel);
    const std::string cli = testkit::ShellQuote(testkit::CliPath());
    const std::string listing = (cliFolder / "cub.scx").string(), bgl = (cliFolder / "cub.bgl").string();
    for (const std::string& command :
         {cli + " disasm " + testkit::ShellQuote(cliModel) + " -o " + testkit::ShellQuote(listing),
          cli + " asm " + testkit::ShellQuote(listing),
          cli + " update " + testkit::ShellQuote(cliModel) + " " + testkit::ShellQuote(bgl) + " --no-backup",
          cli + " new " + testkit::ShellQuote(bgl) + " " + testkit::ShellQuote((cliFolder / "new.mdl").string()) +
              " --layout 2 --from " + testkit::ShellQuote(cliModel)}) {
        auto r = testkit::RunCommand(command);
        QVERIFY2(r.exitCode == 0, qPrintable(QString::fromStdString(command + "\n" + r.err)));
    }
    QVERIFY(Bytes(sample) == Bytes(cliModel));
    QVERIFY(Bytes(folders.work + "new.mdl") == Bytes((cliFolder / "new.mdl").string()));

    // The .air tab: open, type a new title, update.
    const std::string air = folders.work + "cub.air";
    QVERIFY(testkit::WriteBytes(air, testkit::BuildAirFile({testkit::AirText(1, "Cub"), testkit::AirNumeric(1001, 40)})));
    QTabBar* tabs = view.Pages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(3).center());
    QCOMPARE(form.PCon1.activePageIndex, 3);
    dialogs.openAnswers = {air};
    QVERIFY(Click(&view, "sbOpenAir"));
    auto* title = view.findChild<QLineEdit*>("Edit1");
    QCOMPARE(title->text(), QString("Cub"));
    title->selectAll();
    QTest::keyClicks(title, "Cub Special");
    QVERIFY(Click(&view, "sbSaveAir"));
    QCOMPARE(TextOf(&view, "sBarPanel1"), QString("Air File Updated"));
    AirTextsRead texts = ReadAirTexts(air);
    QVERIFY(texts.Read());
    QCOMPARE(QString::fromStdString(texts.texts.title), QString("Cub Special"));
    EXPECT_WIDGETS_SHOW_FIELDS(view);

    // The checker's window, shown by the library through its plugin.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    QString checkerTitle, checkerLog;
    script.Expect("TTravikForm", [&](QWidget* w) {
        checkerTitle = w->windowTitle();
        checkerLog = w->findChild<QPlainTextEdit*>("RichEdit1")->toPlainText();
        QVERIFY(!w->findChild<QPushButton*>("CorrBtn")->isEnabled());
        QCOMPARE(TextOf(w, "btnExit"), QString("OK"));
        QVERIFY(Click(w, "btnExit"));
    });
    QVERIFY(Click(&view, "btnTravik"));
    QCOMPARE(checkerTitle, QString("Microsoft Flight Simulator Model (.mdl) File Checker v1.07"));
    QVERIFY2(checkerLog.contains("BGL terminated correctly as follows:"), qPrintable(checkerLog));

    // The Preview: turned by dragging, a face clicked, a variable changed.
    QVERIFY(Click(&view, "btnPreview"));
    gui::PreviewView* preview = view.Preview();
    QVERIFY(preview && preview->isVisible());
    QVERIFY(WaitFor([&] { return !form.Preview.picture.faces.empty(); }));
    gui::PreviewCanvas* canvas = preview->Canvas();
    const double yaw = form.Preview.camera.yaw;
    const QPoint centre = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(40, 0)), canvas->mapToGlobal(QPointF(centre + QPoint(40, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(40, 0));
    QVERIFY(form.Preview.camera.yaw != yaw);
    QVERIFY(form.Preview.lblInstruction.empty());  // a drag picks nothing
    const auto& face = form.Preview.picture.faces.back();  // painted last: on top
    QPointF inside;
    for (const auto& p : face.points) inside += QPointF(p.x, p.y);
    inside /= static_cast<double>(face.points.size());
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, inside.toPoint());
    QVERIFY(!form.Preview.lblInstruction.empty());
    QCOMPARE(TextOf(preview, "lblInstruction"), QString::fromStdString(form.Preview.lblInstruction));
    QVERIFY(QString::fromStdString(form.Preview.lblInstruction).startsWith(":L"));
    QVERIFY(!form.Preview.tbVariables.empty());
    auto* slider = preview->findChild<QSlider*>("tbVariable0");
    QVERIFY(slider);
    const std::size_t facesBefore = form.Preview.drawing().polygons.size();
    const int other = slider->value() == slider->minimum() ? slider->maximum() : slider->minimum();
    slider->setValue(other);
    QCOMPARE(form.Preview.tbVariables[0].position, other);
    QVERIFY(form.Preview.drawing().polygons.size() != facesBefore);

    // Escape closes the Preview, and so does its Close button.
    QTest::keyClick(preview, Qt::Key_Escape);
    QVERIFY(!preview->isVisible() && !form.Preview.visible);
    QVERIFY(Click(&view, "btnPreview"));
    QVERIFY(preview->isVisible());
    QVERIFY(Click(preview, "btnClose"));
    QVERIFY(!preview->isVisible() && !form.Preview.visible);
    QVERIFY(Click(&view, "btnPreview"));

    // Close: No keeps the window, Yes closes it (and the Preview with it).
    dialogs.answers = {MessageAnswer::No};
    view.MenuAction("Exit1")->trigger();
    QVERIFY(view.isVisible());
    QCOMPARE(QString::fromStdString(dialogs.Texts().back()), QString("Are you sure you want to close Quorvel now?"));
    dialogs.answers = {MessageAnswer::Yes};
    view.close();  // as the title bar's close box does
    QVERIFY(!view.isVisible());
    QVERIFY(form.closed);
    QVERIFY(!preview->isVisible());
    QVERIFY2(script.AllRun(), qPrintable(script.Pending().join(", ")));
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(", ")));
}

}  // namespace quorvel::guitest

QObject* MakeWholeCycleTest() { return new quorvel::guitest::WholeCycleTest; }

#include "cycle_test.moc"
