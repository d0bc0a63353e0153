// Tolvane's windows inside a Qt application: the library, loaded by name as
// the program loads it, finds the application and shows its checker's
// window and its message boxes as real windows through its plugin.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <cstdio>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui_test_support.hpp"
#include "library/exports/tolvane_api.h"

namespace quorvel::guitest {

// Runs Tolvane's exports in-process so that its checker window and message boxes show up as real
// Qt windows, where the ModalScript handlers can inspect and press them.
class TolvaneWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void theCheckersRepairInItsWindow();
    void tooManyCallsIsAMessageBox();
};

namespace {

using ExportFn = std::int16_t(TOLVANE_CALL*)(const char*);

// Clicks the OK button of a Qt message box. If the widget is not a QMessageBox, QVERIFY fails the
// test and returns before any click.
void PressOk(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    QVERIFY(message);
    QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
}

}  // namespace

// The checker is run twice on a copy of the sample model: once with a repair, once closed by its
// frame without one.
void TolvaneWindowsTest::theCheckersRepairInItsWindow() {
    ProgramFolders folders("checker_window");
    const std::string model = folders.Sample("cub_aafconv98.mdl");
    const auto original = *ReadWholeFile(model);
    // The length field claims 20 bytes more than the code has.
    auto broken = original;
    const std::size_t field = 4604;
    // Assembles the 32-bit field low byte first. For example, the bytes 10 02 00 00 read as
    // 0x0210.
    std::uint32_t length = broken[field] | (broken[field + 1] << 8) | (broken[field + 2] << 16) | (broken[field + 3] << 24);
    length += 20;
    // Writes the enlarged length back in the same byte order, so that only this field differs from
    // the original file.
    for (int i = 0; i < 4; ++i) broken[field + i] = static_cast<std::uint8_t>(length >> (8 * i));
    QVERIFY(WriteFileAtomically(model, std::string(broken.begin(), broken.end())));

    // Loads the library by its file name from the program folder, the same way the program loads
    // it.
    SharedLibrary tolvane(folders.programDir + TolvaneLibraryFileName());
    auto check = reinterpret_cast<ExportFn>(tolvane.Symbol("FnCheckMdl"));
    QVERIFY(check);
    ModalScript script;
    QString log, message;
    // The expectation must be registered before check() is called, because the export shows the
    // window modally and returns only after it closes.
    script.Expect("TTravikForm", [&](QWidget* w) {
        QCOMPARE(w->size(), QSize(489, 296));
        QCOMPARE(TextOf(w, "Edit1"), QString::fromStdString(model));
        log = w->findChild<QPlainTextEdit*>("RichEdit1")->toPlainText();
        QVERIFY(w->findChild<QPushButton*>("CorrBtn")->isEnabled());
        QVERIFY(!w->findChild<QPushButton*>("TermEarlier")->isEnabled());
        QCOMPARE(TextOf(w, "btnExit"), QString("Abort"));
        QVERIFY(Click(w, "CorrBtn"));
    });
    script.Expect("MessageBox", [&](QWidget* box) {
        message = qobject_cast<QMessageBox*>(box)->text();
        PressOk(box);
    });
    // After the repair and OK, the export returns -1, and the file must match the original byte
    // for byte.
    QCOMPARE(check(model.c_str()), std::int16_t(-1));  // closed with OK after the repair
    QVERIFY2(log.contains("Should continue another 20 bytes"), qPrintable(log));
    QCOMPARE(message, QString("Length Data Successfully Changed. Click button to continue"));
    QVERIFY(*ReadWholeFile(model) == original);
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(", ")));

    // Closed with its frame, the window gives false and changes nothing.
    QVERIFY(WriteFileAtomically(model, std::string(broken.begin(), broken.end())));
    // Closing with the frame makes the export return 0 and leaves the broken bytes untouched.
    script.Expect("TTravikForm", [](QWidget* w) { w->close(); });
    QCOMPARE(check(model.c_str()), std::int16_t(0));
    QVERIFY(*ReadWholeFile(model) == broken);
}

void TolvaneWindowsTest::tooManyCallsIsAMessageBox() {
    ProgramFolders folders("too_many_calls");
    // 4,094 labels in order, then one out of order: the table warns.
    std::string source;
    // Writes 4,094 labels in rising order (i = 1 gives ":L000002", i = 4094 gives ":L001FFC"); the
    // final ":L000003" breaks that order.
    for (int i = 1; i <= 4094; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, ":L%06X\r\n", 2 * i);
        source += line;
    }
    source += ":L000003\r\n";
    const std::string path = folders.work + "labels.scx";
    QVERIFY(WriteFileAtomically(path, source));

    SharedLibrary tolvane(folders.programDir + TolvaneLibraryFileName());
    auto assemble = reinterpret_cast<ExportFn>(tolvane.Symbol("FnWriteBgl1"));
    QVERIFY(assemble);
    ModalScript script;
    QString text, title;
    script.Expect("MessageBox", [&](QWidget* box) {
        text = qobject_cast<QMessageBox*>(box)->text();
        title = box->windowTitle();
        PressOk(box);
    });
    // The export's return value is not checked; only the message box it raises is.
    assemble(path.c_str());
    QCOMPARE(text, QString("Too Many Calls/Jumps"));
    QCOMPARE(title, QString("Quorvel"));
    QVERIFY2(script.AllRun(), qPrintable(script.Pending().join(", ")));
}

}  // namespace quorvel::guitest

// main() lists this factory under the name "TolvaneWindows" and owns the returned object through a
// unique_ptr.
QObject* MakeTolvaneWindowsTest() { return new quorvel::guitest::TolvaneWindowsTest; }

#include "tolvane_windows_test.moc"
