// Assembling from the main window: which assembler is designated, how each
// is run, the timer that waits for the log, the error-log window and what
// an accepted assembly offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "code_builder.hpp"
#include "model_builder.hpp"
#include "input/open_model.hpp"
#include "shell/assemblers.hpp"
#include "shell/file_names.hpp"
#include "shell_fixture.hpp"

namespace quorvel::test {
namespace {

// The presence rules, on real folders.
TEST(AssemblerChoice, PresenceDecidesWhatStaysDesignated) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_assembler_choice";
    fs::remove_all(dir);
    const std::string programDir = WithTrailingSeparator((dir / "prog").string());
    const std::string asmDir = WithTrailingSeparator((dir / "asm").string());
    struct Case {
        bool scasm, scfree, tolvane;
        int chosen;
        int afterChoice;  // rgAsmblrClick
        int picked;       // PickAssembler with `chosen` designated
    } cases[] = {
        {true, false, false, 1, 0, 0},   // ScFree.exe gives way to a present Scasm.exe
        {true, true, false, 1, 0, 0},
        {false, true, false, 1, 1, 1},
        {false, true, false, 0, 1, 1},
        {false, false, false, 1, 1, 1},  // nothing present: the choice stays
        {true, false, false, 2, 0, 2},   // no library: back to Scasm.exe; the pick leaves Tolvane alone
        {false, true, false, 2, 1, 2},
        {false, false, false, 2, 2, 2},
        {true, false, true, 2, 2, 2},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir / "prog");
        fs::create_directories(dir / "asm");
        if (c.scasm) {
            ASSERT_TRUE(WriteFileAtomically(asmDir + "Scasm.exe", std::string("MZ")));
        }
        if (c.scfree) {
            ASSERT_TRUE(WriteFileAtomically(asmDir + "SCFREE.EXE", std::string("MZ")));
        }
        if (c.tolvane) {
            ASSERT_TRUE(WriteFileAtomically(programDir + TolvaneLibraryFileName(), std::string("x")));
        }
        SCOPED_TRACE(testing::Message() << c.scasm << c.scfree << c.tolvane << " chosen " << c.chosen);
        EXPECT_EQ(AssemblerAfterChoice(c.chosen, programDir, asmDir), c.afterChoice);
        EXPECT_EQ(PickAssembler(c.chosen, asmDir), c.picked);
    }
    fs::remove_all(dir);
}

TEST(AssemblerChoice, LogMarksAndFileNames) {
    struct Mark {
        int item;
        std::vector<std::string> lines;
        bool marked;
    } marks[] = {
        {kScasmItem, {"assembly ok"}, true},
        {kScasmItem, {"OK"}, false},
        {kScasmItem, {}, false},
        {kTolvaneItem, {"Tolvane", "Assembled OK"}, true},
        {kTolvaneItem, {"Assembled OK"}, false},
        {kTolvaneItem, {"x", "ok"}, false},
        {kScFreeItem, {"ok", "OK"}, false},
    };
    for (const auto& m : marks) EXPECT_EQ(HasSuccessMark(m.item, m.lines), m.marked) << m.item;

    const std::string s(1, PathSeparator());
    struct Name {
        int item;
        std::string source;
        std::string bgl;
    } names[] = {
        {kScasmItem, s + "a" + s + "plane.scx", s + "a" + s + "plane.bgl"},
        {kScasmItem, s + "a" + s + "PLANE.SCZ", s + "a" + s + "PLANE.bgl"},
        {kScasmItem, s + "x.sc" + s + "plane.scx", s + "x.sc" + s + "plane.bgl"},  // never in a folder
        {kScasmItem, s + "a" + s + "plane.txt", s + "a" + s + "plane.bgl"},
        {kScasmItem, s + "a" + s + "plane.sc", s + "a" + s + "plane.bgl"},
        {kTolvaneItem, s + "a" + s + "plane.old.scx", s + "a" + s + "plane.bgl"},  // the file Tolvane writes
        {kTolvaneItem, s + "a" + s + "plane.scx", s + "a" + s + "plane.bgl"},
    };
    for (const auto& n : names) EXPECT_EQ(BglPathFor(n.item, n.source), n.bgl) << n.source;

    EXPECT_EQ(ScasmParameters(s + "f" + s + "My Plane.scx"), "\"My Plane.scx\" -L -RAW");
}

TEST(AssemblerChoice, TheVerdictOnNewCode) {
    struct Case {
        MdlFormat layout;
        std::uint32_t length, max;
        bool update;
        bool offered;
        MdlFormat preset;
        std::vector<MdlFormat> layouts;
    } cases[] = {
        {2, 65524, 65524, true, true, 2, {2, 3, 6}},
        {2, 65525, 65524, false, true, 3, {3, 6, 7}},
        {9, 131055, 65524, false, true, 3, {3, 6, 7}},
        {7, 131056, 1048559, true, true, 7, {7}},
        {8, 10, 0, false, false, 0, {}},     // no room: never updated, no new model offered
        {11, 1048559, 1048559, true, false, 0, {}},
    };
    for (const auto& c : cases) {
        AssemblyVerdict v = JudgeNewCode(c.layout, c.length, c.max);
        EXPECT_EQ(v.updateAllowed, c.update) << c.length;
        EXPECT_EQ(v.updateText, c.update ? "Input .mdl File can be Updated"
                                         : "Modified data is too big to Update Input .mdl File");
        EXPECT_EQ(v.newModelOffered, c.offered) << c.length;
        EXPECT_EQ(v.newMdlFormat, c.preset) << c.length;
        EXPECT_EQ(v.offeredLayouts, c.layouts) << c.length;
    }
}

class Assembling : public MainWindowTest {
protected:
    std::string source;  // a saved listing
    std::string sourceFolder;

    TForm1& Ready(const char* sourceName = "cub.scx") {
        TForm1& f = Form();
        Open(Sample());
        source = work + "src" + PathSeparator() + sourceName;
        sourceFolder = work + "src" + PathSeparator();
        SaveAs(source);
        ui.messages.clear();
        return f;
    }
    void PutScasm() { ASSERT_TRUE(WriteFileAtomically(work + "asm" + PathSeparator() + "SCASM.EXE", std::string("MZ"))); }
};

TEST_F(Assembling, AMissingAssemblerIsNamed) {
    TForm1& f = Ready();
    f.Compile1Click();
    EXPECT_EQ(LastMessage(), "Unable to locate " + work + "asm" + PathSeparator() + "Scasm.exe");
    EXPECT_FALSE(timer.running);
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(Assembling, ScasmIsStartedOnTheSourceAndItsLogAwaited) {
    PutScasm();
    TForm1& f = Ready("My Plane.scx");
    ASSERT_TRUE(WriteFileAtomically(sourceFolder + "SCAERROR.LOG", std::string("stale ok")));
    f.Compile1Click();
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, work + "asm" + PathSeparator() + "SCASM.EXE");
    EXPECT_EQ(launcher.starts[0].parameters, "\"My Plane.scx\" -L -RAW");
    EXPECT_EQ(launcher.starts[0].workingDir, sourceFolder);
    EXPECT_FALSE(FileExistsIgnoringCase(sourceFolder + "scaerror.log"));  // the old log is gone
    EXPECT_EQ(f.sBar[1].text, " ");
    ASSERT_TRUE(timer.running);

    // No log yet: the timer keeps looking.
    timer.Tick();
    EXPECT_TRUE(timer.running);
    EXPECT_TRUE(ui.events.back().rfind("window:", 0) != 0);

    // The log of a clean run, and a .bgl beside it.
    ASSERT_TRUE(WriteFileAtomically(sourceFolder + "scaerror.log", std::string("Scasm ok\r\n")));
    std::vector<std::uint8_t> bgl = {0x10, 0x00, 0x01, 0x00};  // 65,552 bytes of code, as its field says
    ASSERT_TRUE(WriteFileAtomically(sourceFolder + "My Plane.bgl", bgl));
    int logTop = 0;
    std::vector<std::string> shownLog;
    ui.onErrorLog = [&](TFmScaErr& w) {
        logTop = w.top;
        shownLog = w.RichEdit1.lines;
        EXPECT_TRUE(w.BitBtn1.enabled);
        w.BitBtn1Click();
    };
    timer.Tick();
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(logTop, f.top + 60);
    EXPECT_EQ(f.FmScaErr.left, f.left + 16);
    EXPECT_EQ(shownLog, (std::vector<std::string>{"Scasm ok"}));
    EXPECT_EQ(f.BglFName.text, sourceFolder + "My Plane.bgl");
    EXPECT_EQ(f.DataLength.caption, "   65,552");
    EXPECT_EQ(f.NewCodeLength(), 65552);
    EXPECT_EQ(f.State(), WorkflowState::Assembled);
    EXPECT_EQ(f.session.bglFileLength, 65552);
    EXPECT_FALSE(f.sbUpdate.enabled);  // too big for layout 2
    EXPECT_EQ(f.Label21.caption, "Modified data is too big to Update Input .mdl File");
    EXPECT_TRUE(f.sbNewMdl.enabled && f.NewMdl1.enabled);
    EXPECT_EQ(f.session.newMdlFormat, 3);
    EXPECT_TRUE(f.rb2.checked && !f.rb1.enabled && f.rb4.enabled && !f.rb5.enabled);
}

TEST_F(Assembling, AScasmThatDoesNotStartIsAnError) {
    PutScasm();
    TForm1& f = Ready();
    launcher.result = false;
    f.Compile1Click();
    EXPECT_EQ(LastMessage(), "Error in assembling" + source);
    EXPECT_FALSE(timer.running);
    EXPECT_FALSE(f.sbUpdate.enabled || f.sbNewMdl.enabled || f.sbFly.enabled);
}

TEST_F(Assembling, TheTimerGivesUpOnALogThatNeverComes) {
    PutScasm();
    TForm1& f = Ready();
    f.Compile1Click();
    int ticks = 0;
    while (timer.Tick()) ++ticks;
    EXPECT_EQ(ticks, kLogPollLimit);
    EXPECT_EQ(LastMessage(), kNoLogFound + sourceFolder + "scaerror.log");
    // Assembling again starts a new wait.
    f.Compile1Click();
    EXPECT_TRUE(timer.running);
}

TEST_F(Assembling, ScFreeIsOnlyDesignated) {
    ASSERT_TRUE(WriteFileAtomically(work + "asm" + PathSeparator() + "ScFree.exe", std::string("MZ")));
    TForm1& f = Ready();
    f.rgAsmblrClick(1);
    ASSERT_EQ(f.rgAsmblr.itemIndex, 1);
    f.Compile1Click();
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_FALSE(timer.running);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(f.sBar[1].text, " ");
}

TEST_F(Assembling, AFailedTolvaneAssemblyShowsItsLogWithoutOK) {
    TForm1& f = Ready();
    ASSERT_TRUE(WriteFileAtomically(source, std::string("Area( R )\r\n  NoSuchThing( 1 )\r\nEndA\r\n")));
    f.rgAsmblrClick(2);
    f.Compile1Click();
    EXPECT_EQ(LastMessage(), "Error in assembling" + source);
    ASSERT_TRUE(timer.running);
    bool okEnabled = true;
    ui.onErrorLog = [&](TFmScaErr& w) {
        okEnabled = w.BitBtn1.enabled;
        EXPECT_GE(w.RichEdit1.lines.size(), 2u);
        w.BitBtn2Click();
    };
    timer.Tick();
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(f.BglFName.text, "");
    EXPECT_TRUE(f.Compile1.enabled);  // still Assembling: the user mends the source and assembles again
}

// Tolvane returns only when it has finished: without a source there is no
// log to wait for, and the window does not wait for one.
TEST_F(Assembling, ATolvaneCallThatWroteNoLogIsNotAwaited) {
    TForm1& f = Ready();
    fs::remove(source);
    f.rgAsmblrClick(2);
    f.Compile1Click();
    EXPECT_EQ(LastMessage(), "Error in assembling" + source);
    EXPECT_FALSE(timer.running);
}

// A library once loaded may stay in the process: this one's path is never
// the real library's.
TEST_F(Assembling, ALibraryFileThatIsNoLibraryIsNoAssembly) {
    fs::remove(programDir + TolvaneLibraryFileName());
    ASSERT_TRUE(WriteFileAtomically(programDir + TolvaneLibraryFileName(), std::string("not a library")));
    TForm1& f = Ready();
    f.rgAsmblrClick(2);
    ASSERT_EQ(f.rgAsmblr.itemIndex, 2);
    f.Compile1Click();
    EXPECT_EQ(LastMessage(), "Error in assembling" + source);
    EXPECT_FALSE(timer.running);
    EXPECT_FALSE(FileExists(sourceFolder + "AsmErr.log"));
}

// A listing that will not give the model's code back says so when it is
// written, and the update of the model from it asks first.
TEST_F(Assembling, AListingThatWarnedIsConfirmedBeforeTheUpdate) {
    testkit::CodeBuilder b;
    b.Perspective().PbhCall("main", 0x1C).Return().Label("main");
    b.Poly(0, 0, 32767, 0, {0, 1}).Return();  // a multi-resolution listing leaves it out
    const std::string model = work + "short.mdl";
    ASSERT_TRUE(testkit::WriteBytes(model, testkit::BuildModel(7, b.Build())));
    const auto original = *ReadWholeFile(model);
    const std::string src = work + "src" + PathSeparator();
    TForm1& f = Form();
    Open(model);
    // The master takes the macro files in: the model's own macro listing.
    for (const char* macro : {"short.scza", "short.sczb"}) {
        f.rbMacroClick();
        SaveAs(src + macro);
    }
    f.rbMultiClick();
    ui.messages.clear();
    SaveAs(src + "short.scz");
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string warning = ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(warning.rfind("This listing will not assemble back to the model's code unchanged: Poly( ) with less than "
                            "3 vertices left out at Hex Offset $H",
                            0),
              0u)
        << warning;

    f.rgAsmblrClick(2);
    f.Compile1Click();
    ASSERT_TRUE(timer.Tick());
    ASSERT_TRUE(f.sbUpdate.enabled) << LastMessage();
    ui.messages.clear();
    ui.answers = {MessageAnswer::No};
    f.sbUpdateClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, warning + "\n\nWrite the new code into the model anyway?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(*ReadWholeFile(model) == original);

    ui.answers = {MessageAnswer::Yes, MessageAnswer::No};  // anyway; no backup
    f.sbUpdateClick();
    EXPECT_EQ(f.sBar[1].text, ".mdl File has been updated");
    EXPECT_FALSE(*ReadWholeFile(model) == original);

    // A listing that gives the code back leaves the update unasked.
    f.rbFullClick();
    SaveAs(src + "short.scx");
    f.Compile1Click();
    ASSERT_TRUE(timer.Tick());
    ui.messages.clear();
    ui.answers = {MessageAnswer::No};  // no backup
    f.sbUpdateClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel) << ui.messages[0].text;
}

// The listing with one more face: its first Poly( ) line twice.
void AddAFace(const std::string& listing) {
    std::string text = ReadTextFile(listing).value_or("");
    const auto at = text.find("    Poly(");
    ASSERT_NE(at, std::string::npos);
    const auto end = text.find('\n', at);
    text.insert(end + 1, text.substr(at, end + 1 - at));
    ASSERT_TRUE(WriteFileAtomically(listing, text));
}

// After the update the Preview draws the code the model holds now, as an
// open of the written file draws it; so does the next listing.
TEST_F(Assembling, ThePreviewDrawsTheUpdatedModel) {
    TForm1& f = Ready();
    f.btnPreviewClick();
    const std::size_t before = f.Preview.drawing().polygons.size();
    f.Preview.imgMouseWheel(2);
    const double zoom = f.Preview.camera.zoom;
    AddAFace(source);
    f.rgAsmblrClick(2);
    f.Compile1Click();
    ASSERT_TRUE(timer.Tick());
    ASSERT_TRUE(f.sbUpdate.enabled) << LastMessage();
    ui.answers = {MessageAnswer::No};  // no backup
    f.sbUpdateClick();
    ASSERT_EQ(f.sBar[1].text, ".mdl File has been updated");

    TPreviewForm reopened;
    ModelSession s;
    CollectingUi quiet;
    ModelRead read = OpenModelFile(s, f.session.modelPath, quiet);
    ASSERT_TRUE(read.result);
    reopened.ShowModel(s, read.bytes);
    EXPECT_EQ(f.Preview.drawing().polygons.size(), before + 1);
    EXPECT_EQ(f.Preview.drawing().polygons.size(), reopened.drawing().polygons.size());
    EXPECT_EQ(f.Preview.camera.zoom, zoom);  // the view the user turned to stays
    EXPECT_EQ(f.session.bglLength, s.bglLength);
    EXPECT_TRUE(f.sbFly.enabled);  // still ModelWritten

    // The next listing is of the code in the file.
    f.rbFullClick();
    SaveAs(sourceFolder + "again.scx");
    const auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (auto at = text.find("Poly("); at != std::string::npos; at = text.find("Poly(", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(*ReadTextFile(sourceFolder + "again.scx")), count(*ReadTextFile(source)));
}

// Every assembly starts from a clean display: a failed one after an
// accepted one leaves no verdict, no code file, no new model and no update.
TEST_F(Assembling, AFailedAssemblyLeavesNothingOfTheOneBefore) {
    TForm1& f = Ready();
    f.rgAsmblrClick(2);
    f.Compile1Click();
    ASSERT_TRUE(timer.Tick());
    ASSERT_EQ(f.Label21.caption, "Input .mdl File can be Updated");
    ui.saveAnswers = {work + "new.mdl"};
    f.sbNewMdlClick();
    ASSERT_TRUE(f.OutFName.visible);

    ASSERT_TRUE(WriteFileAtomically(source, std::string("Area( R )\r\n  NoSuchThing( 1 )\r\nEndA\r\n")));
    f.Compile1Click();
    timer.Tick();  // the log is shown and aborted
    EXPECT_EQ(f.Label21.caption, "");
    EXPECT_EQ(f.BglFName.text, "");
    EXPECT_EQ(f.DataLength.caption, "0");
    EXPECT_EQ(f.session.bglFileLength, 0);
    EXPECT_FALSE(f.OutFName.visible || f.Label4.visible);
    EXPECT_EQ(f.OutFName.text, "");
    EXPECT_FALSE(f.sbUpdate.enabled || f.Update1.enabled || f.sbNewMdl.enabled || f.NewMdl1.enabled);
    EXPECT_FALSE(f.rb1.enabled || f.rb2.enabled || f.rb3.enabled || f.rb4.enabled);
}

// The log names lines of the preprocessed file; beside each error the window
// shows the listing's (or the macro file's) own file and line, and a double
// click opens the editor on that file. The log's text stays as written.
TEST_F(Assembling, ErrorsAreTracedToTheListingsOwnLines) {
    TForm1& f = Ready();
    ASSERT_TRUE(WriteFileAtomically(sourceFolder + "part.mac", std::string("; a macro\r\n\r\n  nosuch2( 1 )\r\n")));
    ASSERT_TRUE(WriteFileAtomically(source, std::string("; the listing\r\nArea( R )\r\n\r\n  bogus( 1 )\r\n"
                                                        "  Macro( part.mac )\r\nEndA\r\n")));
    f.rgAsmblrClick(2);
    f.Compile1Click();
    std::vector<std::string> log, where;
    std::string opened;
    int width = 0;
    ui.onErrorLog = [&](TFmScaErr& w) {
        log = w.RichEdit1.lines;
        where = w.memSource.lines;
        width = w.clientWidth;
        EXPECT_TRUE(w.memSource.visible);
        for (int i = 0; i < static_cast<int>(log.size()); ++i)
            if (log[static_cast<std::size_t>(i)].find("nosuch2(") != std::string::npos) w.RichEdit1DblClick(i);
        w.RichEdit1DblClick(static_cast<int>(log.size()));  // past the end: nothing
        w.BitBtn2Click();
    };
    ASSERT_TRUE(timer.Tick());
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Error in Line 1 -  bogus(   Unknown Command");
    EXPECT_EQ(log[1], "Error in Line 2 -  nosuch2(   Unknown Command");
    ASSERT_EQ(where.size(), log.size());
    EXPECT_EQ(where[0], "cub.scx: 4");
    EXPECT_EQ(where[1], "part.mac: 3");
    EXPECT_EQ(where.back(), "");
    EXPECT_EQ(width, TFmScaErr::kTracedWidth);
    ASSERT_FALSE(launcher.starts.empty());
    EXPECT_EQ(launcher.starts.back().program, "/usr/bin/editor");
    EXPECT_EQ(launcher.starts.back().parameters, sourceFolder + "part.mac");
    EXPECT_EQ(launcher.starts.size(), 1u);

    // A clean assembly has nothing to trace: the window as designed.
    SaveAs(source);
    f.Compile1Click();
    ui.onErrorLog = [&](TFmScaErr& w) {
        width = w.clientWidth;
        EXPECT_FALSE(w.memSource.visible);
        w.BitBtn1Click();
    };
    ASSERT_TRUE(timer.Tick());
    EXPECT_EQ(width, TFmScaErr::kLogOnlyWidth);
}

// Every file under a folder with its size and time: what a step wrote.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files.push_back(e.path().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0) + " " +
                        std::to_string(e.last_write_time().time_since_epoch().count()));
    std::sort(files.begin(), files.end());
    return files;
}

// An accepted assembly offers the new code beside the model's in the
// Preview, built in memory: nothing is written, both codes follow the same
// variables, and the face the edit adds is marked. The update that follows
// leaves the Preview on the code the model then holds.
TEST_F(Assembling, TheNewCodeIsSeenBesideTheModelBeforeItIsWritten) {
    TForm1& f = Ready();
    EXPECT_FALSE(f.btnPreviewNew.visible);
    f.btnPreviewNewClick();  // nothing on offer: nothing shown
    EXPECT_FALSE(f.Preview.visible);
    f.btnPreviewClick();
    const std::size_t modelFaces = f.Preview.drawing().polygons.size();
    f.Preview.imgMouseWheel(2);
    const double zoom = f.Preview.camera.zoom;
    AddAFace(source);
    f.rgAsmblrClick(2);
    f.Compile1Click();
    ASSERT_TRUE(timer.Tick());
    ASSERT_TRUE(f.btnPreviewNew.visible);

    const std::vector<std::string> filesBefore = FilesUnder(work);
    f.btnPreviewNewClick();
    EXPECT_EQ(FilesUnder(work), filesBefore);
    EXPECT_TRUE(ui.messages.empty()) << LastMessage();
    ASSERT_TRUE(f.Preview.comparing);
    EXPECT_EQ(f.Preview.camera.zoom, zoom);  // the view the user turned to stays
    EXPECT_EQ(f.Preview.lblChanges, "1 face added");
    EXPECT_EQ(f.Preview.oldDrawing().polygons.size(), modelFaces);
    EXPECT_EQ(f.Preview.drawing().polygons.size(), modelFaces + 1);
    EXPECT_EQ(std::count(f.Preview.faceChanges.begin(), f.Preview.faceChanges.end(), FaceChange::Added), 1);
    EXPECT_EQ(f.Preview.faceChanges.size(), f.Preview.picture.faces.size());
    EXPECT_EQ(f.Preview.oldFaceChanges.size(), f.Preview.oldPicture.faces.size());
    // The model's code in the left half, the new code in the right one
    // (seen whole, as the window opens).
    f.Preview.imgMouseWheel(-2);
    for (const ScreenFace& face : f.Preview.oldPicture.faces)
        for (const Point2& p : face.points) EXPECT_LE(p.x, f.Preview.imgWidth / 2 + 1);
    for (const ScreenFace& face : f.Preview.picture.faces)
        for (const Point2& p : face.points) EXPECT_GE(p.x, f.Preview.imgWidth / 2 - 1);

    // One position for both: the gear goes up in both codes at once.
    std::size_t wheels = f.Preview.tbVariables.size();
    for (std::size_t i = 0; i < f.Preview.tbVariables.size(); ++i)
        if (f.Preview.tbVariables[i].caption == "#wheels") wheels = i;
    ASSERT_LT(wheels, f.Preview.tbVariables.size());
    f.Preview.tbVariableChange(wheels, 0);
    EXPECT_LT(f.Preview.oldDrawing().polygons.size(), modelFaces);
    EXPECT_EQ(f.Preview.drawing().polygons.size(), f.Preview.oldDrawing().polygons.size() + 1);
    EXPECT_EQ(f.Preview.lblChanges, "1 face added");

    // A click on an unchanged face picks its partner in the other half too,
    // and names the label the model's listing gives it.
    const std::size_t newFacesGearUp = f.Preview.drawing().polygons.size();
    std::optional<Point2> at;
    for (std::size_t i = f.Preview.faceChanges.size(); i-- > 0 && !at;) {
        if (f.Preview.faceChanges[i] != FaceChange::Same) continue;
        const ScreenFace& face = f.Preview.picture.faces[i];
        Point2 centre;
        for (const Point2& p : face.points)
            centre.x += p.x / static_cast<double>(face.points.size()), centre.y += p.y / static_cast<double>(face.points.size());
        centre = {std::round(centre.x), std::round(centre.y)};
        if (FaceAt(f.Preview.picture, centre) == i) at = centre;
    }
    ASSERT_TRUE(at);
    f.Preview.imgMouseDown(static_cast<int>(at->x), static_cast<int>(at->y));
    f.Preview.imgMouseUp(static_cast<int>(at->x), static_cast<int>(at->y));
    ASSERT_TRUE(f.Preview.selectedFace && f.Preview.selectedOldFace);
    const std::size_t oldPolygon = f.Preview.oldPicture.faces[*f.Preview.selectedOldFace].polygon;
    EXPECT_EQ(f.Preview.changes().partnerBefore[f.Preview.picture.faces[*f.Preview.selectedFace].polygon], oldPolygon);
    EXPECT_EQ(f.Preview.lblInstruction, OffsetLabel(f.Preview.oldDrawing().polygons[oldPolygon].offset));

    ui.answers = {MessageAnswer::No};  // no backup
    f.sbUpdateClick();
    ASSERT_EQ(f.sBar[1].text, ".mdl File has been updated");
    EXPECT_FALSE(f.btnPreviewNew.visible);
    EXPECT_FALSE(f.Preview.comparing);
    EXPECT_EQ(f.Preview.lblChanges, "");
    EXPECT_TRUE(f.Preview.oldPicture.faces.empty());
    EXPECT_EQ(f.Preview.drawing().polygons.size(), newFacesGearUp);  // the model's code now, gear still up
}

// The offer lasts as long as the assembly it shows: a failed assembly, a new
// listing or an open takes it back, and a Preview showing it returns to the
// model's code. A code file gone before the click is named, nothing shown.
TEST_F(Assembling, TheNewCodesPreviewGoesWithItsAssembly) {
    TForm1& f = Ready();
    f.rgAsmblrClick(2);
    auto accepted = [&] {
        f.Compile1Click();
        ASSERT_TRUE(timer.Tick());
        ASSERT_TRUE(f.btnPreviewNew.visible);
        f.btnPreviewNewClick();
        ASSERT_TRUE(f.Preview.comparing);
        EXPECT_EQ(f.Preview.lblChanges, "No face changed");
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        bool previewShown;
        std::function<void()> after;  // a listing to assemble again
    } steps[] = {
        {"a failed assembly",
         [&] {
             ASSERT_TRUE(WriteFileAtomically(source, std::string("Area( R )\r\n  NoSuchThing( 1 )\r\nEndA\r\n")));
             f.Compile1Click();
             timer.Tick();
         },
         true, [&] { SaveAs(source); }},
        {"a new listing, the Preview closed before",
         [&] {
             f.Preview.FormClose();
             SaveAs(source);
         },
         false, [] {}},
        {"an open", [&] { Open(Sample()); }, true, [&] { SaveAs(source); }},
        {"an open that fails", [&] { Open(work + "missing.mdl"); }, false, [] {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        accepted();
        step.run();
        EXPECT_FALSE(f.btnPreviewNew.visible);
        EXPECT_FALSE(f.Preview.comparing);
        EXPECT_EQ(f.Preview.visible, step.previewShown);
        EXPECT_TRUE(f.Preview.oldPicture.faces.empty());
        ui.messages.clear();
        f.btnPreviewNewClick();
        EXPECT_FALSE(f.Preview.comparing);
        step.after();
    }

    Open(Sample());
    SaveAs(source);
    f.Compile1Click();
    ASSERT_TRUE(timer.Tick());
    fs::remove(f.BglFName.text);
    ui.messages.clear();
    f.btnPreviewNewClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "Could not Open Graphics File!!");
    EXPECT_EQ(ui.messages[0].path, f.BglFName.text);
    EXPECT_FALSE(f.Preview.comparing);
}

TEST_F(Assembling, TheErrorLogWindowOfScFreeClosesAtOnce) {
    TFmScaErr w;
    w.designatedAssembler = kScFreeItem;
    w.sourceFolder = work;
    w.FormShow();
    EXPECT_EQ(w.modalResult, ModalResult::Abort);
    EXPECT_TRUE(w.RichEdit1.lines.empty());

    // An earlier clean log does not leave OK enabled for a log without the mark.
    ASSERT_TRUE(WriteFileAtomically(work + "AsmErr.log", std::string("Tolvane\r\nAssembled OK\r\n")));
    w.designatedAssembler = kTolvaneItem;
    w.FormShow();
    EXPECT_TRUE(w.BitBtn1.enabled);
    ASSERT_TRUE(WriteFileAtomically(work + "AsmErr.log", std::string("Tolvane\r\n1 error(s)\r\n")));
    w.FormShow();
    EXPECT_FALSE(w.BitBtn1.enabled);
    EXPECT_TRUE(w.BitBtn2.enabled);
    w.BitBtn1Click();  // refused
    EXPECT_FALSE(w.Closed());
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// The program's own binding calls the library's checker; without a Qt
// application in the process the library answers on the console, pressing
// the exit button as the window would be closed.
TEST(LibraryBinding, TheCheckerIsTheLibrarysOwn) {
    const std::string library = (fs::path(QUORVEL_BUILD_DIR) / TolvaneLibraryFileName()).string();
    const std::string sound = (fs::path(QUORVEL_BUILD_DIR) / "samples" / "cub_aafconv98.mdl").string();
    const fs::path folder = fs::temp_directory_path() / "quorvel_library_binding";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string notALibrary = (folder / TolvaneLibraryFileName()).string();
    ASSERT_TRUE(WriteFileAtomically(notALibrary, std::string("not a library")));
    struct Case {
        std::string library, model;
        bool result;
    } cases[] = {
        {library, sound, true},                                   // a sound model: the exit button is OK
        {library, (folder / "missing.mdl").string(), false},      // no file: no window, false
        {notALibrary, sound, false},                               // no library: nothing checked
    };
    LibraryTolvane tolvane;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library + " " + c.model);
        EXPECT_EQ(tolvane.CheckMdl(c.library, c.model), c.result);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace quorvel::test
