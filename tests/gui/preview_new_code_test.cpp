// The new code of an accepted assembly seen beside the model's before it is
// written, from the output tab as a user gets there: a listing edited (a
// face more, a point moved), assembled, accepted; the Preview shows both
// with the changes marked, follows one slider in both, and after the update
// shows the model's own code again. Pictures of both under build/screenshots.
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <optional>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "gui/preview_view.hpp"
#include "gui_test_support.hpp"

namespace quorvel::guitest {

class PreviewNewCodeTest : public QObject {
    Q_OBJECT

private slots:
    void theEditIsSeenBeforeItIsWritten();
};

namespace {

// The listing with its first Poly( ) line twice, and the first point of its
// first Points( ) block lifted: a face added, the faces on that point moved.
bool EditListing(const std::string& listing) {
    std::string text = ReadTextFile(listing).value_or("");
    const auto poly = text.find("    Poly(");
    if (poly == std::string::npos) return false;
    const auto end = text.find('\n', poly);
    text.insert(end + 1, text.substr(poly, end + 1 - poly));
    const auto points = text.find("Points(");
    if (points == std::string::npos) return false;
    // "\t-10\t0\t20\t; 0": the second number is the height.
    const auto line = text.find('\n', points) + 1;
    const auto y = text.find('\t', line + 1) + 1;
    const auto yEnd = text.find('\t', y);
    if (text[line] != '\t' || yEnd == std::string::npos) return false;
    text.replace(y, yEnd - y, std::to_string(std::stoi(text.substr(y, yEnd - y)) + 400));
    return WriteFileAtomically(listing, text);
}

}  // namespace

void PreviewNewCodeTest::theEditIsSeenBeforeItIsWritten() {
    ProgramFolders folders("preview_new");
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
    CloseSplashWhenItMay(script);
    program.Start();

    dialogs.openAnswers = {sample};
    QVERIFY(Click(&view, "sbOpen"));
    QVERIFY(form.Opened());
    QVERIFY(!view.findChild<QWidget*>("btnPreviewNew")->isVisible());
    QVERIFY(Click(&view, "sbNext"));
    dialogs.saveAnswers = {src + "cub.scx"};
    QVERIFY(Click(&view, "btnOK"));
    QVERIFY(EditListing(src + "cub.scx"));
    QVERIFY(Click(&view, "rgAsmblr_2"));
    script.Expect("TFmScaErr", [&](QWidget* w) { QVERIFY(Click(w, "BitBtn1")); });
    QVERIFY(Click(&view, "sbComp"));
    QVERIFY(WaitFor([&] { return view.Pages()->currentIndex() == 2; }));
    const std::vector<std::uint8_t> before = ReadWholeFile(sample).value_or(std::vector<std::uint8_t>{});

    // Offered on the output tab beside Update and New, before either.
    QWidget* offer = view.findChild<QWidget*>("btnPreviewNew");
    QVERIFY(offer && offer->isVisible() && offer->isEnabled());
    QVERIFY(view.findChild<QWidget*>("sbUpdate")->isEnabled());
    QString why = SaveScreenshot(&view, "main_output_new_code_offered");
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(Click(&view, "btnPreviewNew"));
    gui::PreviewView* preview = view.Preview();
    QVERIFY(preview && preview->isVisible());
    QVERIFY(form.Preview.comparing);
    QCOMPARE(form.Preview.changes().added, std::size_t{1});
    QVERIFY(form.Preview.changes().moved > 0);
    QCOMPARE(TextOf(preview, "lblChanges"), QString::fromStdString(DescribeFaceChanges(form.Preview.changes())));
    QVERIFY(preview->findChild<QLabel*>("lblChanges")->isVisible());
    QVERIFY(ReadWholeFile(sample).value_or(std::vector<std::uint8_t>{}) == before);  // nothing written
    // Two drawings want the room of two, as far as the screen has it.
    QVERIFY(preview->width() >= std::min(1100, preview->screen()->availableGeometry().width() - 16));
    QVERIFY(WaitFor([&] { return form.Preview.imgWidth == preview->Canvas()->width(); }));
    why = SaveScreenshot(preview, "preview_new_code");
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // A click on the added face names it as the new code's own.
    std::optional<std::size_t> added;
    for (std::size_t i = 0; i < form.Preview.faceChanges.size(); ++i)
        if (form.Preview.faceChanges[i] == FaceChange::Added) added = i;
    QVERIFY(added);
    const ScreenFace& face = form.Preview.picture.faces[*added];
    QPointF inside;
    for (const auto& p : face.points) inside += QPointF(p.x, p.y);
    inside /= static_cast<double>(face.points.size());
    if (FaceAt(form.Preview.picture, {inside.x(), inside.y()}) == added) {
        QTest::mouseClick(preview->Canvas(), Qt::LeftButton, Qt::NoModifier, inside.toPoint());
        QCOMPARE(TextOf(preview, "lblInstruction"), QString("a face the new code adds"));
    }

    // One slider moves both drawings.
    auto* slider = preview->findChild<QSlider*>("tbVariable0");
    QVERIFY(slider);
    const std::size_t oldFaces = form.Preview.oldDrawing().polygons.size();
    const std::size_t newFaces = form.Preview.drawing().polygons.size();
    slider->setValue(slider->value() == slider->minimum() ? slider->maximum() : slider->minimum());
    QVERIFY(form.Preview.oldDrawing().polygons.size() != oldFaces);
    QVERIFY(form.Preview.drawing().polygons.size() != newFaces);
    QCOMPARE(form.Preview.changes().added, std::size_t{1});

    // The update: the Preview shows the model's code, the offer is gone.
    dialogs.answers = {MessageAnswer::No};
    QVERIFY(Click(&view, "sbUpdate"));
    QCOMPARE(TextOf(&view, "sBarPanel1"), QString(".mdl File has been updated"));
    QVERIFY(!offer->isVisible());
    QVERIFY(!form.Preview.comparing);
    QVERIFY(!preview->findChild<QLabel*>("lblChanges")->isVisible());
    why = SaveScreenshot(preview, "preview_after_update");
    QVERIFY2(why.isEmpty(), qPrintable(why));

    dialogs.answers = {MessageAnswer::Yes};
    view.close();
    QVERIFY2(script.AllRun(), qPrintable(script.Pending().join(", ")));
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(", ")));
}

}  // namespace quorvel::guitest

QObject* MakePreviewNewCodeTest() { return new quorvel::guitest::PreviewNewCodeTest; }

#include "preview_new_code_test.moc"
