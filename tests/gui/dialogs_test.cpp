// The program's own dialogs: the filters of the file dialogs in Qt's form,
// message boxes and the answers they give, "File Exists" with Escape, the
// folder picker returning what was typed, and the help books with the
// assembler's topic.
#include <QAbstractButton>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui/help_window.hpp"
#include "gui/qt_ports.hpp"
#include "gui_test_support.hpp"
#include "library/qt/qt_dialogs.hpp"
#include "scripted_shell.hpp"
#include "shell/Unit1.hpp"
#include "shell/UScaErr.hpp"
#include "shell/Unit2.hpp"
#include "shell/uAbout.hpp"
#include "shell/uPickDir.hpp"

namespace quorvel::guitest {

// The Qt test runner runs each private slot as one test function; MakeDialogsTest creates the
// object, and the included dialogs_test.moc supplies its meta-object code.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void filtersInQtsForm();
    void messageBoxesGiveTheButtonPressed();
    void fileExistsWithEscapeIsCancel();
    void folderPickerReturnsTheTypedPath();
    void helpBooksAndTheAssemblersTopic();
    void returnPressesTheDefaultButton();
};

// Filters are "description|pattern" pairs, as "Plain|*" becoming "Plain (*)" shows. QtFilterOf
// joins them Qt's way with ";;", and QtFilterAt counts entries from 1: index 4 picks the fourth
// entry, "Program Files (*.exe)".
void DialogsTest::filtersInQtsForm() {
    struct Case {
        std::string filter;
        int index;
        std::string qt, selected;
    } cases[] = {
        {kModelDialogFilter, 4,
         "Aircraft Model Files (*.mdl);;Aircraft Dynamics Files (*.air);;BGL Graphics Code Files (*.bgl);;Program "
         "Files (*.exe)",
         "Program Files (*.exe)"},
        // A description whose own parentheses name other patterns keeps its
        // text and gets the real ones.
        {kSaveSourceFilter, 1,
         "Scenery Source Files (*.sc?);;Compiled Scenery Files (*.bgl);;All Files (*.*);;Aircraft Texture Files "
         "(.?af) (*.?af *.r8 *.bmp)",
         "Scenery Source Files (*.sc?)"},
        {kReloadSourceFilter, 1, "Scenery Source Files (*.sc?) (*.sc*)", "Scenery Source Files (*.sc?) (*.sc*)"},
        {"Plain|*", 2, "Plain (*)", ""},  // an index past the end selects nothing
        {"", 1, "", ""},
    };
    for (const auto& c : cases) {
        // Each case checks both the whole Qt filter and the entry selected by index.
        QCOMPARE(QString::fromStdString(QtFilterOf(c.filter)), QString::fromStdString(c.qt));
        QCOMPARE(QString::fromStdString(QtFilterAt(c.filter, c.index)), QString::fromStdString(c.selected));
    }
}

// Each box is answered by clicking the case's standard button, or by Escape when press is 0.
// Escape gives No for YesNo, Cancel for YesNoCancel and Ok for an Ok-only box.
void DialogsTest::messageBoxesGiveTheButtonPressed() {
    QtDialogUi ui;
    struct Case {
        MessageKind kind;
        MessageButtons buttons;
        int press;  // a QMessageBox::StandardButton, or 0 for Escape
        MessageAnswer answer;
        QMessageBox::Icon icon;
    } cases[] = {
        {MessageKind::Confirmation, MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes, QMessageBox::Question},
        {MessageKind::Confirmation, MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No, QMessageBox::Question},
        {MessageKind::Confirmation, MessageButtons::YesNo, 0, MessageAnswer::No, QMessageBox::Question},
        {MessageKind::Warning, MessageButtons::YesNoCancel, 0, MessageAnswer::Cancel, QMessageBox::Warning},
        {MessageKind::Error, MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok, QMessageBox::Critical},
        {MessageKind::Information, MessageButtons::Ok, 0, MessageAnswer::Ok, QMessageBox::Information},
    };
    for (const auto& c : cases) {
        // A new script per case, so each ShowMessage call meets exactly one expected step; its
        // timer goes with it at the end of the iteration.
        ModalScript script;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        // The title is checked to be "Quorvel", so the match on "MessageBox" has to come from the
        // box's object name.
        script.Expect("MessageBox", [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            icon = box->icon();
            title = box->windowTitle();
            // press holds a StandardButton as an int and is cast back to find the box's button.
            if (c.press) QTest::mouseClick(box->button(QMessageBox::StandardButton(c.press)), Qt::LeftButton);
            else QTest::keyClick(box, Qt::Key_Escape);
        });
        // ShowMessage blocks in the box's modal loop, where the script's timer acts on it, and
        // returns the answer once the box closes.
        QCOMPARE(ui.ShowMessage(c.kind, "Text", c.buttons), c.answer);
        QCOMPARE(icon, c.icon);
        QCOMPARE(title, QString("Quorvel"));
    }
}

void DialogsTest::fileExistsWithEscapeIsCancel() {
    ScriptedUi dialogs;
    gui::QtShellUi ui(dialogs);
    TForm2 form;
    ModalScript script;
    QString caption;
    script.Expect("TForm2", [&](QWidget* w) {
        caption = w->windowTitle();
        // Besides the caption and the Escape result, the window's size is pinned at 441x116.
        QCOMPARE(w->size(), QSize(441, 116));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ui.ShowModal(form);
    QCOMPARE(caption, QString("File Exists"));
    QCOMPARE(form.modalResult, ModalResult::Cancel);
    // Also pins the integer behind ModalResult::Cancel at 2.
    QCOMPARE(static_cast<int>(form.modalResult), 2);
}

void DialogsTest::folderPickerReturnsTheTypedPath() {
    ProgramFolders folders("picker");
    ScriptedUi dialogs;
    gui::QtShellUi ui(dialogs);
    RecordingHelp help;
    // This folder is never created, so OK must return the typed text even for a path that does not
    // exist.
    const std::string typed = folders.work + "not there yet";
    ModalScript script;
    // Enter on a folder that exists moves the tree and leaves the picker open;
    // then a path typed without Enter is returned exactly by OK.
    script.Expect("TPickDirectory", [&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>("Edit1");
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(folders.work + "src"));
        // Return on an existing folder moves the tree, leaves the picker open and puts the folder
        // back in the edit, ending in "src".
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(w->isVisible());
        QVERIFY(TextOf(w, "Edit1").endsWith("src"));
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(typed));
        QVERIFY(Click(w, "OkBtn"));
    });
    PickDirectoryDialog picker(ui, help, "Quorvel.hlp");
    // resultPath is the starting folder on the way in and the chosen path on the way out.
    picker.resultPath = folders.work;
    QVERIFY(picker.Execute());
    QCOMPARE(QString::fromStdString(picker.resultPath), QString::fromStdString(typed));

    script.Expect("TPickDirectory", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    PickDirectoryDialog cancelled(ui, help, "Quorvel.hlp");
    cancelled.resultPath = "kept";
    // Escape makes Execute return false and leaves resultPath untouched.
    QVERIFY(!cancelled.Execute());
    QCOMPARE(QString::fromStdString(cancelled.resultPath), QString("kept"));
}

void DialogsTest::helpBooksAndTheAssemblersTopic() {
    // A .hlp name maps to the .html book of the same name in the same folder, with or without a
    // directory.
    QCOMPARE(QString::fromStdString(gui::HelpBookFor("/opt/quorvel/Quorvel.hlp")), QString("/opt/quorvel/Quorvel.html"));
    QCOMPARE(QString::fromStdString(gui::HelpBookFor("Tolvane.hlp")), QString("Tolvane.html"));

    ProgramFolders folders("help");
    ScriptedUi dialogs;
    gui::QtHelpPort help(dialogs);
    // Topic number 630 opens the book at the fragment "topic630".
    help.ShowTopic(folders.programDir + "Quorvel.hlp", 630);
    gui::HelpWindow* window = help.Window();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Quorvel Help"));
    QCOMPARE(window->Browser()->source().fragment(), QString("topic630"));
    QVERIFY(window->Browser()->toPlainText().contains("Choosing the assembler"));

    // The same help window is reused for another book, and its title follows the book.
    help.ShowContents(folders.programDir + "Tolvane.hlp");
    QCOMPARE(window->windowTitle(), QString("Tolvane Help"));
    QVERIFY(window->Browser()->toPlainText().contains("FnCheckMdl"));
    window->close();

    // A book that is not there is said so.
    help.ShowContents(folders.work + "Missing.hlp");
    QVERIFY(!dialogs.Texts().empty());
    QCOMPARE(QString::fromStdString(dialogs.Texts().back()),
             QString::fromStdString("Cannot find the help file " + folders.work + "Missing.html"));
}

// Return presses the button that stands for the window's result: the
// splash's OK once it is shown (not before), the error log's OK on a clean
// log, wherever the focus is.
void DialogsTest::returnPressesTheDefaultButton() {
    ScriptedUi dialogs;
    gui::QtShellUi ui(dialogs);
    ModalScript script;

    TfmAbout about;
    // With a short interval the wait for OK stays brief; a Return pressed before OK is shown must
    // leave the splash open.
    about.Timer1.interval = 300;
    bool closedEarly = false;
    script.Expect("TfmAbout", [&](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Return);
        closedEarly = !w->isVisible();
        QVERIFY(WaitFor([w] { return w->findChild<QWidget*>("OkBtn")->isVisible(); }));
        QTest::keyClick(w, Qt::Key_Return);
    });
    ui.ShowModal(about);
    QVERIFY(!closedEarly);
    QCOMPARE(about.modalResult, ModalResult::Ok);

    ProgramFolders folders("return");
    // The log file that the error window reads from the source folder, holding a clean "Assembled
    // OK" result.
    WriteFileAtomically(folders.work + "AsmErr.log", std::string("Tolvane\r\nAssembled OK\r\n"));
    TFmScaErr log;
    log.designatedAssembler = 2;
    log.sourceFolder = folders.work;
    script.Expect("TFmScaErr", [&](QWidget* w) {
        auto* text = w->findChild<QWidget*>("RichEdit1");
        // Focus is put on the text so Return reaches the default button even from inside the log
        // view.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
    });
    ui.ShowModal(log);
    QCOMPARE(log.modalResult, ModalResult::Ok);
    QVERIFY2(script.AllRun(), qPrintable(script.Pending().join(", ")));
}

}  // namespace quorvel::guitest

QObject* MakeDialogsTest() { return new quorvel::guitest::DialogsTest; }

#include "dialogs_test.moc"
