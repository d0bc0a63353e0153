/*
 * Tests the Travik model checker, starting with WalkModel. It reads the marker word to choose a
 * layout, which fixes the code start and the length-field offset. It then walks the code words
 * until an end word, the end of the file, or fifty bytes past the end the length field promises.
 * It returns the report lines, the shortfall and which repairs it offers. TTravikForm shows those
 * lines, writes them as Travik.log into a log folder, and on a button press writes a corrected
 * 4-byte length into the model in place; CheckModel runs the form through a TravikPresenter and
 * turns the exit into a verdict. Models are built with CodeBuilder and BuildModel, and the
 * exported FnCheckMdl is loaded from the shared library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "common/byte_reader.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/platform_files.hpp"
#include "library/checker/travik.hpp"
#include "model/model_file_limits.hpp"
#include "model_builder.hpp"
#include "scripted_ui.hpp"

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::travik;
using testkit::BuildModel;
using testkit::CodeBuilder;
using testkit::ModelOptions;

using ByteVec = std::vector<std::uint8_t>;

// Perspective, Nops and a Return: `size` bytes of code that really end there.
CodeBuilder CodeOfSize(std::size_t size) {
    CodeBuilder c;
    c.Perspective();
    while (c.Size() + 2 < size) c.Nop();
    // The loop leaves room for the Return, so the block ends at exactly `size` bytes.
    c.Return();
    return c;
}

// Switches off fullRoom and, when a length is given, makes the length field hold it instead of
// BuildModel's own value.
ModelOptions Small(std::optional<std::int32_t> length = std::nullopt) {
    ModelOptions o;
    o.fullRoom = false;
    o.lengthField = length;
    return o;
}

// A layout 2 model (code at 4612) whose code is 998 bytes and whose length
// field says `length`.
ByteVec Layout2Model(std::int32_t length) { return BuildModel(2, CodeOfSize(998).Build(), Small(length)); }

// Exact match against a whole report line.
bool HasLine(const WalkResult& r, const std::string& line) {
    return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

// Counts report lines that contain `part` anywhere.
std::size_t CountContaining(const WalkResult& r, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

// ---------------------------------------------------------------------------
// Layouts and header lines

TEST(TravikLayout, MarkerWordDecidesTheCheckerLayout) {
    // The layout number picks one of three checker states. The header prints the code start in
    // hex: 4612 = 0x1204, 4268 = 0x10AC, 2612 = 0xA34. The length field sits 8 bytes before the
    // code in the first two states and 28 bytes before it in the third.
    struct Case {
        int layout;
        int state;
        std::int64_t start;
        std::int64_t field;
        std::string header;
    };
    const Case cases[] = {
        {2, kStateAafConv98, 4612, 4604, "File is in aafConv98 format with BGL starting at   1204"},
        {9, kStateAafConv98, 4612, 4604, "File is in aafConv98 format with BGL starting at   1204"},
        {3, kStateAnimator, 4268, 4260, "File is in A/c Anim v1.1 format with BGL starting at   10AC"},
        {6, kStateAnimator, 4268, 4260, "File is in A/c Anim v1.1 format with BGL starting at   10AC"},
        {7, kStateAnimator, 4268, 4260, "File is in A/c Anim v1.1 format with BGL starting at   10AC"},
        {4, kStateFs98, 2612, 2584, "File is in Ms FS98 format with BGL starting at    A34"},
        {8, kStateFs98, 2612, 2584, "File is in Ms FS98 format with BGL starting at    A34"},
    };
    for (const auto& c : cases) {
        ByteVec file = BuildModel(c.layout, CodeOfSize(40).Build(), Small());
        WalkResult r = WalkModel(file);
        SCOPED_TRACE(c.layout);
        EXPECT_TRUE(r.layout.markerFound);
        EXPECT_EQ(r.layout.state, c.state);
        EXPECT_EQ(r.layout.codeStart, c.start);
        EXPECT_EQ(r.layout.lengthFieldOffset, c.field);
        // Two header lines come first, then a blank line before the walk's own lines.
        ASSERT_GE(r.lines.size(), 3u);
        EXPECT_EQ(r.lines[0], c.header);
        EXPECT_EQ(r.lines[2], "");
        EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
    }
}

TEST(TravikLayout, WithoutAnyMarkerOnlyTheHeaderIsWritten) {
    // Without the marker the walk never starts, but the header still shows where the length field
    // says the code ends: 0xA34 + 0x123 = 0xB57.
    CodeBuilder code;
    code.Nop().Return();  // no Perspective at the start of the block
    ByteVec file = BuildModel(4, code.Build(), Small(0x123));
    WalkResult r = WalkModel(file);
    EXPECT_FALSE(r.layout.markerFound);
    EXPECT_EQ(r.end, WalkEnd::NotWalked);
    const std::vector<std::string> expected = {
        "File is in Ms FS98 format with BGL starting at    A34",
        "BGL Data has a length of 0x0123 bytes so should continue to    B57",
        "",
        "*** No BGL start marker found: the code was not checked ***",
    };
    EXPECT_EQ(r.lines, expected);
    EXPECT_FALSE(r.correctLengthOffered);
    EXPECT_FALSE(r.firstTerminatorOffered);
}

TEST(TravikLayout, TooShortForAnyFieldShowsLengthZero) {
    // The file is too short to hold any length field, so the length shows as zero and the end
    // equals the fallback start 0xA34.
    ByteVec file(100, 0x76);
    WalkResult r = WalkModel(file);
    EXPECT_EQ(r.end, WalkEnd::NotWalked);
    EXPECT_EQ(r.lines[1], "BGL Data has a length of 0x00 bytes so should continue to    A34");
}

// ---------------------------------------------------------------------------
// The walk

TEST(TravikWalk, EndsAsTheCodeAndTheLengthFieldSay) {
    // The shortfall is the stored length minus the real code length, and the end word sits after
    // the 998 bytes at 0x1204 + 998 = 0x15EA. So 1100 gives 102, 978 gives -20, and -4 gives
    // -1002. In that last case the header shows 0x0FFFFFFFC and an end of 0x1204 - 4 = 0x1200. A
    // correct length is offered whenever the stored one differs from 998 = 0x03E6.
    struct Case {
        std::string name;
        ByteVec file;
        WalkEnd end;
        bool correct;
        bool terminator;
        std::int64_t shortfall;
        std::vector<std::string> lines;  // must all be present
    };
    const std::vector<Case> cases = {
        {"terminated correctly", Layout2Model(998), WalkEnd::TerminatedCorrectly, false, false, 0,
         {"BGL terminated correctly as follows:", "15EA   [ 0] ~EOF"}},
        {"length 102 too long", Layout2Model(1100), WalkEnd::EarlyEnd, true, false, 102,
         {"15EA   [ 0] Early ~EOF", "Should continue another 102 bytes", "To correct file size bytes to 0x03E6"}},
        {"end word 20 bytes beyond", Layout2Model(978), WalkEnd::EarlyEnd, true, false, -20,
         {"Should continue another -20 bytes", "To correct file size bytes to 0x03E6"}},
        {"length field negative", Layout2Model(-4), WalkEnd::EarlyEnd, true, false, -1002,
         {"BGL Data has a length of 0x0FFFFFFFC bytes so should continue to   1200",
          "Should continue another -1002 bytes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WalkResult r = WalkModel(c.file);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.correctLengthOffered, c.correct);
        EXPECT_EQ(r.firstTerminatorOffered, c.terminator);
        EXPECT_EQ(r.shortfall, c.shortfall);
        for (const auto& line : c.lines) EXPECT_TRUE(HasLine(r, line)) << line;
    }
}

// The stored length is 40 and the shortfall is 34, so the end word was reached 6 bytes into the
// code.
TEST(TravikWalk, EndWordAfterTranslationTableWordEndsTheCode) {
    CodeBuilder c;
    c.Perspective().Nop().Word(0x0001);  // a 0x0001 word right before the end word
    ByteVec file = BuildModel(2, c.Build(), Small(40));
    WalkResult r = WalkModel(file);
    // 0x0001 before any Jump cannot skip: it is an unknown word.
    EXPECT_EQ(CountContaining(r, "[ 1] *** Command Not Recognised"), 1u);
    EXPECT_EQ(r.end, WalkEnd::EarlyEnd);
    EXPECT_EQ(r.shortfall, 34);
}

// Each 0x0000 word inside the code is logged where it stands. The first one, 4 bytes in at 0x1208,
// is remembered as a possible length. The real end is still reached, so no length correction is
// offered.
TEST(TravikWalk, InvalidTerminatorsAreLoggedAndOnlyTheFirstIsKept) {
    CodeBuilder c;
    c.Perspective().Nop().Word(0x0000).Nop().Word(0x0000).Nop().Return();
    ByteVec file = BuildModel(2, c.Build(), Small());
    WalkResult r = WalkModel(file);
    EXPECT_TRUE(HasLine(r, "1208   [ 0] *** Invalid Terminal code ***"));
    EXPECT_TRUE(HasLine(r, "120C   [ 0] *** Invalid Terminal code ***"));
    EXPECT_TRUE(r.firstTerminatorOffered);
    EXPECT_EQ(r.firstTerminatorLength, 4);
    EXPECT_FALSE(r.correctLengthOffered);
    EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
}

TEST(TravikWalk, JumpOverDataTablesSkipsToTheTarget) {
    // Whatever the first word after the Jump, the walk follows the Jump to its label, so nothing
    // inside the table is reported.
    struct Case {
        std::string name;
        std::uint16_t firstWord;
    };
    for (const Case& t : {Case{"translation", 0x0001}, Case{"rotation", 0x0003}, Case{"interpolation", 0x0000}}) {
        SCOPED_TRACE(t.name);
        CodeBuilder c;
        c.Perspective().Jump("after").Word(t.firstWord);
        // Table rows full of words the walk would otherwise stumble over.
        for (int i = 0; i < 6; ++i) c.Word(0x0000).Word(0x00C1).Word(0x6854);
        c.Label("after").Nop().Return();
        ByteVec file = BuildModel(3, c.Build(), Small());
        WalkResult r = WalkModel(file);
        EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
        EXPECT_EQ(r.lines.size(), 5u);  // header, blank, the two end lines
        EXPECT_FALSE(r.firstTerminatorOffered);
    }
}

TEST(TravikWalk, UnknownWordsStepTwoBytesUntilFiftyBeyondTheEnd) {
    // With a stored length of 2, the expected end is 0x1206. The walk steps two bytes per unknown
    // word and stops 50 bytes later at 0x1238, so (0x1238 - 0x1206) / 2 + 1 = 26 lines are logged.
    CodeBuilder c;
    c.Perspective();
    for (int i = 0; i < 100; ++i) c.Word(0xC1C1);
    ByteVec file = BuildModel(2, c.Build(), Small(2));  // B = 4614
    WalkResult r = WalkModel(file);
    EXPECT_EQ(r.end, WalkEnd::PastExpectedEnd);
    EXPECT_EQ(CountContaining(r, "*** Command Not Recognised as valid MDL code ***"), 26u);
    EXPECT_EQ(r.lines[3], "1206   [C1C1] *** Command Not Recognised as valid MDL code ***");
    EXPECT_EQ(r.lines.back(), "1238   [C1C1] *** Command Not Recognised as valid MDL code ***");
}

TEST(TravikWalk, Fs2000CodeIsNotRecognised) {
    // In the FS98 state these opcodes are unknown. The walk steps two bytes past each one, so it
    // also reports the B5 command's count word at 0xA38, and it still reaches the Return and the
    // end word.
    CodeBuilder c;
    c.Perspective();
    c.Op(0xB5).Word(1).Int32(0x01010101);  // VertexList with one vertex
    for (int i = 0; i < 16; ++i) c.Word(0x0101);
    c.Op(0xB9).Int16(0x0101).Int16(0x0101).Word(3).Word(4).Word(5).Word(6);  // DrawTriList
    c.Return();
    ByteVec file = BuildModel(4, c.Build(), Small());
    WalkResult r = WalkModel(file);
    EXPECT_EQ(r.layout.state, kStateFs98);
    EXPECT_TRUE(HasLine(r, " A36   [B5] *** Command Not Recognised as valid MDL code ***"));
    EXPECT_TRUE(HasLine(r, " A38   [ 1] *** Command Not Recognised as valid MDL code ***"));
    EXPECT_TRUE(HasLine(r, " A5E   [B9] *** Command Not Recognised as valid MDL code ***"));
    EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
}

TEST(TravikWalk, RemarksForLibraryCallsAndBitmaps) {
    // The 0x63 remark is written for every call, but the bitmap remark only once. The flag records
    // that it was written.
    CodeBuilder c;
    c.Perspective();
    c.Op(0x63).Word(0).Int32(0).Int32(0).Int32(0).Int32(0);
    c.LoadBitMap(0, 0, 0, 0, 0, 0, "wing.bmp");
    c.Op(0x63).Word(0).Int32(0).Int32(0).Int32(0).Int32(0);
    c.LoadBitMap(0, 0, 0, 0, 0, 0, "tail.bmp");
    c.Return();
    WalkResult r = WalkModel(BuildModel(2, c.Build(), Small()));
    EXPECT_EQ(CountContaining(r, "***** Uses CallObjLib ~~~~~"), 2u);
    EXPECT_EQ(CountContaining(r, "***** Uses FS2000 *.bmp texture files ~~~~~"), 1u);
    EXPECT_TRUE(r.bitmapRemarkLogged);
    EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
}

TEST(TravikWalk, TextNoticeShowsItsTextUpToTheFirstZero) {
    // The Jump carries the walk over the notice; its text is printed from 0x120A up to the first
    // zero, and the 'x' padding after it is never shown.
    std::string text = "This model was converted by a tool, 1999";  // 40 characters
    ASSERT_EQ(text.size(), 40u);
    ByteVec notice(text.begin(), text.end());
    notice.resize(100, 'x');
    notice[40] = 0;
    CodeBuilder c;
    c.Perspective().Jump("after").Raw(notice).Label("after").Nop().Return();
    WalkResult r = WalkModel(BuildModel(2, c.Build(), Small()));
    EXPECT_TRUE(HasLine(r, "120A   BGL2MDL Copyright message as follows: \"" + text + "\""));
    EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
    EXPECT_EQ(CountContaining(r, "Not Recognised"), 0u);
}

TEST(TravikWalk, LongTextNoticeIsCutToItsBuffer) {
    // No zero comes within the 300 bytes, so the shown text stops after 129 characters.
    ByteVec notice(300, 'y');
    notice[0] = 'T';
    notice[1] = 'h';
    CodeBuilder c;
    c.Perspective().Jump("after").Raw(notice).Label("after").Return();
    WalkResult r = WalkModel(BuildModel(2, c.Build(), Small()));
    std::string shown = "Th" + std::string(127, 'y');
    EXPECT_TRUE(HasLine(r, "120A   BGL2MDL Copyright message as follows: \"" + shown + "\""));
    EXPECT_EQ(r.end, WalkEnd::TerminatedCorrectly);
}

// The walk must end and stay inside the file whatever the bytes say.
TEST(TravikWalk, MendedGapsStillEnd) {
    // Each case feeds the walk bytes that could send it in a loop or past the file. Every case
    // must still end in the stated way and report the stated line exactly once.
    struct Case {
        std::string name;
        ByteVec file;
        WalkEnd end;
        std::string line;
    };
    // With endWord false, BuildModel omits the end word, so only the end of the file can stop the
    // walk.
    auto model = [](CodeBuilder c, std::optional<std::int32_t> length, bool endWord = true) {
        ModelOptions o = Small(length);
        o.endWord = endWord;
        return BuildModel(2, c.Build(), o);
    };
    std::vector<Case> cases;
    {
        CodeBuilder c;
        c.Perspective().Word(0x0003).Return();
        cases.push_back({"0x0003 before any Jump", model(c, std::nullopt), WalkEnd::TerminatedCorrectly,
                         "1206   [ 3] *** Command Not Recognised as valid MDL code ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Label("self").Jump("self").Word(0x0001).Return();
        cases.push_back({"Jump to itself, then 0x0001", model(c, std::nullopt), WalkEnd::TerminatedCorrectly,
                         "120A   [ 1] *** Command Not Recognised as valid MDL code ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Jump("next").Label("next").Word(0x0000).Nop().Return();
        cases.push_back({"Jump to the next word, then an end word", model(c, std::nullopt),
                         WalkEnd::TerminatedCorrectly, "120A   [ 0] *** Invalid Terminal code ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Label("back").Nop().Jump("back").Word(0x0001).Return();
        cases.push_back({"Jump backwards, then 0x0001", model(c, std::nullopt), WalkEnd::TerminatedCorrectly,
                         "120C   [ 1] *** Command Not Recognised as valid MDL code ***"});
    }
    {
        CodeBuilder c;
        c.Perspective();
        for (int i = 0; i < 20; ++i) c.Nop();
        // Twenty Nops with no end word and a stored length of 4000 lead to an end-of-file stop at
        // 0x122E.
        cases.push_back({"no end word before the end of the file", model(c, 4000, false), WalkEnd::EndOfFile,
                         "122E   *** End of file reached before an end word ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Op(0x1A).Word(0).Word(5000);  // Points counting far past the file
        cases.push_back({"a count past the end of the file", model(c, 4000, false), WalkEnd::EndOfFile,
                         "*** End of file reached before an end word ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Op(0x0D);  // a Jump cut off by the end of the file
        cases.push_back({"a Jump without its displacement", model(c, 4000, false), WalkEnd::EndOfFile,
                         "1206   *** End of file reached before an end word ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Op(0x43).Word(1).Return();  // LoadBitMap too short to be one
        cases.push_back({"LoadBitMap with length 1", model(c, std::nullopt), WalkEnd::TerminatedCorrectly,
                         "1206   [43] *** Command Not Recognised as valid MDL code ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Op(0x0D).Word(4).Word(0x6854).Return();  // notice whose Jump stays in place
        cases.push_back({"text notice after a Jump of 4", model(c, std::nullopt), WalkEnd::TerminatedCorrectly,
                         "120A   [6854] *** Command Not Recognised as valid MDL code ***"});
    }
    {
        CodeBuilder c;
        c.Perspective().Jump("x").Word(0x0001).Label("x").Return();
        ByteVec file = model(c, std::nullopt, false);
        // Patch the Jump's displacement to point far beyond the file.
        file[4612 + 4] = 0xF0;
        file[4612 + 5] = 0x7F;
        cases.push_back({"skip beyond the end of the file", file, WalkEnd::EndOfFile,
                         "*** End of file reached before an end word ***"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WalkResult r = WalkModel(c.file);
        EXPECT_EQ(r.end, c.end);
        // An exact count of one shows the walk did not revisit the spot.
        EXPECT_TRUE(CountContaining(r, c.line) == 1) << c.line;
    }
}

// ---------------------------------------------------------------------------
// The window, the log file and the repairs

class TravikFormTest : public ::testing::Test {
protected:
    // Each test gets its own folder named after the process id and the test, and the folder is
    // emptied first. Windows uses 0 in place of the process id.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("travik-" + std::to_string(static_cast<long>(
#ifdef _WIN32
                                0
#else
                                getpid()
#endif
                                )) +
                "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the bytes into the test folder and returns the full path for the checker.
    std::string Write(const ByteVec& bytes, const std::string& name = "model.mdl") {
        std::string path = (dir_ / name).string();
        EXPECT_TRUE(testkit::WriteBytes(path, bytes));
        return path;
    }
    // Ends in a separator because callers append "Travik.log" directly.
    std::string LogFolder() const { return (dir_ / "logs").string() + PathSeparator(); }
    // An unreadable file reads as empty, so comparisons fail instead of throwing.
    ByteVec Read(const std::string& path) { return ReadWholeFile(path).value_or(ByteVec{}); }

    fs::path dir_;
    ScriptedUi ui_;
};

enum class Press { Exit, Correct, FirstTerminator, CloseFrame };

// Shows the form, keeps what the window showed, then presses one button.
class ScriptedPresenter : public TravikPresenter {
public:
    explicit ScriptedPresenter(Press press) : press_(press) {}
    // Records what FormShow put in the window before pressing the chosen button, then records the
    // log and button state again afterwards.
    void ShowModal(TTravikForm& form) override {
        ++shown;
        form.FormShow();
        log = form.RichEdit1.text;
        path = form.Edit1.text;
        correctEnabled = form.CorrBtn.enabled;
        terminatorEnabled = form.TermEarlier.enabled;
        exitKind = form.btnExit.kind;
        switch (press_) {
            case Press::Exit: form.btnExitClick(); break;
            case Press::Correct: form.CorrBtnClick(); break;
            case Press::FirstTerminator: form.TermEarlierClick(); break;
            case Press::CloseFrame: form.CloseOtherwise(); break;
        }
        afterLog = form.RichEdit1.text;
        afterCorrectEnabled = form.CorrBtn.enabled;
    }
    int shown = 0;
    std::string log, path, afterLog;
    bool correctEnabled = false, terminatorEnabled = false, afterCorrectEnabled = false;
    ExitButtonKind exitKind = ExitButtonKind::Abort;

private:
    Press press_;
};

TEST_F(TravikFormTest, LogFileHoldsTheExactLinesWithCrLf) {
    // 0x044C is 1100, and 0x1204 + 1100 = 0x1650. The window text must equal the file byte for
    // byte. Because a repair is offered, the exit button is of the Abort kind and leaving by it
    // gives false.
    std::string path = Write(Layout2Model(1100));
    ScriptedPresenter p(Press::Exit);
    EXPECT_FALSE(CheckModel(path, p, ui_, LogFolder()));
    auto text = ReadTextFile(LogFolder() + "Travik.log");
    ASSERT_TRUE(text);
    const std::vector<std::string> expected = {
        "File is in aafConv98 format with BGL starting at   1204",
        "BGL Data has a length of 0x044C bytes so should continue to   1650",
        "",
        "BGL terminated incorrectly as follows:",
        "15EA   [ 0] Early ~EOF",
        "Should continue another 102 bytes",
        "",
        "To correct file size bytes to 0x03E6",
        "Click on the button below . . . . .",
    };
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text->size()) {
        auto crlf = text->find("\r\n", at);
        ASSERT_NE(crlf, std::string::npos) << "every line ends in CR LF";
        lines.push_back(text->substr(at, crlf - at));
        at = crlf + 2;
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(p.log, *text);
    EXPECT_EQ(p.path, path);
    EXPECT_TRUE(p.correctEnabled);
    EXPECT_FALSE(p.terminatorEnabled);
    EXPECT_EQ(p.exitKind, ExitButtonKind::Abort);
}

TEST_F(TravikFormTest, LogIsCreatedAnewByEveryCheck) {
    // The second check must replace the file outright, so no "Early" line from the first check
    // survives.
    std::string first = Write(Layout2Model(1100), "a.mdl");
    std::string second = Write(Layout2Model(998), "b.mdl");
    ScriptedPresenter p(Press::Exit);
    CheckModel(first, p, ui_, LogFolder());
    CheckModel(second, p, ui_, LogFolder());
    auto text = ReadTextFile(LogFolder() + "Travik.log");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("Early"), std::string::npos);
    EXPECT_NE(text->find("BGL terminated correctly as follows:\r\n15EA   [ 0] ~EOF\r\n"), std::string::npos);
}

TEST_F(TravikFormTest, SoundModelClosesWithOk) {
    // A sound model gets the Ok-kind exit, so CheckModel returns true, and the file and the
    // message list stay untouched.
    std::string path = Write(Layout2Model(998));
    ByteVec before = Read(path);
    ScriptedPresenter p(Press::Exit);
    EXPECT_TRUE(CheckModel(path, p, ui_, LogFolder()));
    EXPECT_EQ(p.exitKind, ExitButtonKind::Ok);
    EXPECT_FALSE(p.correctEnabled);
    EXPECT_EQ(Read(path), before);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(TravikFormTest, ClosingTheWindowOtherwiseIsNotOk) {
    std::string path = Write(Layout2Model(998));
    ScriptedPresenter p(Press::CloseFrame);
    EXPECT_FALSE(CheckModel(path, p, ui_, LogFolder()));
}

TEST_F(TravikFormTest, ModelWithoutMarkerClosesWithOk) {
    CodeBuilder code;
    code.Nop().Return();
    std::string path = Write(BuildModel(4, code.Build(), Small()));
    ScriptedPresenter p(Press::Exit);
    EXPECT_TRUE(CheckModel(path, p, ui_, LogFolder()));
    EXPECT_EQ(p.exitKind, ExitButtonKind::Ok);
}

TEST_F(TravikFormTest, CorrectLengthWritesTheRealLength) {
    // A stored length that is too long and one that is too short are both rewritten to 998. Only
    // the four field bytes 4604 to 4607 may change. Afterwards the window is cleared, the button
    // is disabled, and a second check passes.
    for (auto stored : {1100, 978}) {
        SCOPED_TRACE(stored);
        std::string path = Write(Layout2Model(stored));
        ByteVec before = Read(path);
        ScriptedPresenter p(Press::Correct);
        ScriptedUi ui;
        EXPECT_TRUE(CheckModel(path, p, ui, LogFolder()));
        ByteVec after = Read(path);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(ReadI32(after, 4604), 998);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i < 4604 || i >= 4608) {
                ASSERT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Length Data Successfully Changed. Click button to continue"});
        EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
        EXPECT_TRUE(p.afterLog.empty());
        EXPECT_FALSE(p.afterCorrectEnabled);
        // The repaired model now checks sound.
        ScriptedPresenter again(Press::Exit);
        EXPECT_TRUE(CheckModel(path, again, ui, LogFolder()));
    }
}

TEST_F(TravikFormTest, ResetToFirstTerminatorWritesItsLength) {
    // In layout 3 the field is at 4260. The first 0x0000 word comes after the Perspective and two
    // Nops, and its offset, 6, is what gets written.
    CodeBuilder c;
    c.Perspective().Nop().Nop().Word(0x0000).Nop().Word(0x0000).Nop().Return();
    std::string path = Write(BuildModel(3, c.Build(), Small()));
    ScriptedPresenter p(Press::FirstTerminator);
    EXPECT_TRUE(CheckModel(path, p, ui_, LogFolder()));
    EXPECT_TRUE(p.terminatorEnabled);
    EXPECT_EQ(p.exitKind, ExitButtonKind::Abort);
    EXPECT_EQ(ReadI32(Read(path), 4260), 6);
}

TEST_F(TravikFormTest, RepairThatCannotReadTheFieldFails) {
    // Cutting the file to 4000 bytes puts the field at 4604 out of reach. The repair then aborts
    // with an error message and writes nothing.
    std::string path = Write(Layout2Model(1100));
    TTravikForm form(path, ui_, LogFolder());
    form.FormShow();
    ASSERT_TRUE(form.CorrBtn.enabled);
    // The model is cut short after the check, before the repair.
    ASSERT_TRUE(testkit::WriteBytes(path, ByteVec(4000, 0)));
    form.CorrBtnClick();
    EXPECT_EQ(form.modalResult, ModalResult::Abort);
    EXPECT_EQ(ui_.Texts(), std::vector<std::string>{"Error changing Length Data. Click button to exit"});
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(Read(path), ByteVec(4000, 0));
}

// The window shows the cleared log and the disabled button before the
// message of either outcome.
TEST_F(TravikFormTest, ARepairShowsTheClearedWindowBeforeItsMessage) {
    // The repaint hook records the window each time it repaints. Exactly one repaint happens, with
    // an empty log and the button off, before any message, whether or not the file is still there.
    for (bool vanish : {false, true}) {
        std::string path = Write(Layout2Model(1100));
        ScriptedUi ui;
        TTravikForm form(path, ui, LogFolder());
        form.FormShow();
        ASSERT_TRUE(form.CorrBtn.enabled);
        std::vector<std::string> seen;
        form.repaint = [&] {
            seen.push_back(form.RichEdit1.text + (form.CorrBtn.enabled ? "on" : "off") + " after " +
                           std::to_string(ui.messages.size()) + " messages");
        };
        if (vanish) fs::remove(path);
        form.CorrBtnClick();
        EXPECT_EQ(seen, std::vector<std::string>{"off after 0 messages"}) << vanish;
        EXPECT_EQ(ui.messages.size(), 1u);
    }
}

TEST_F(TravikFormTest, RepairOfAVanishedFileFails) {
    // A failed repair of a missing file must not create it again.
    std::string path = Write(Layout2Model(1100));
    TTravikForm form(path, ui_, LogFolder());
    form.FormShow();
    fs::remove(path);
    form.CorrBtnClick();
    EXPECT_EQ(form.modalResult, ModalResult::Abort);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(TravikFormTest, DisabledRepairDoesNothing) {
    // With nothing to repair, both buttons are disabled, so clicking them neither closes the form
    // nor touches the file.
    std::string path = Write(Layout2Model(998));
    ByteVec before = Read(path);
    TTravikForm form(path, ui_, LogFolder());
    form.FormShow();
    form.CorrBtnClick();
    form.TermEarlierClick();
    EXPECT_FALSE(form.Closed());
    EXPECT_EQ(Read(path), before);
}

TEST_F(TravikFormTest, MissingFileGivesFalseWithoutWindow) {
    // A missing path or a folder fails before any window or message.
    ScriptedPresenter p(Press::Exit);
    EXPECT_FALSE(CheckModel((dir_ / "none.mdl").string(), p, ui_, LogFolder()));
    EXPECT_FALSE(CheckModel(dir_.string(), p, ui_, LogFolder()));  // a folder is no model
    EXPECT_EQ(p.shown, 0);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(TravikFormTest, UnreadableModelIsReportedAndNotOk) {
    // The form reports the open failure with a reason, and writes the same line with its CR LF to
    // the log. With no verdict, the only exit is of the Abort kind.
    TTravikForm form((dir_ / "gone.mdl").string(), ui_, LogFolder());
    form.FormShow();
    EXPECT_EQ(form.Outcome(), CheckOutcome::Unreadable);
    EXPECT_EQ(ui_.Texts(), std::vector<std::string>{"Error Opening .MDL File"});
    EXPECT_FALSE(ui_.messages[0].reason.empty());
    // The log says so too.
    EXPECT_EQ(ReadTextFile(form.LogPath()), FileMessageLine("Error Opening .MDL File", (dir_ / "gone.mdl").string(),
                                                            ui_.messages[0].reason) +
                                                "\r\n");
    EXPECT_EQ(form.btnExit.kind, ExitButtonKind::Abort);
    form.btnExitClick();
    EXPECT_EQ(form.modalResult, ModalResult::Abort);
}

// A length field that spans thousands of words the walk does not know: the
// log file and the window hold its first and last lines and say how many
// are left out, so the log stays small whatever the model.
TEST_F(TravikFormTest, LongLogKeepsItsFirstAndLastLines) {
    // 3000 unknown words lie inside the default length, so the walk reaches the end word at 0x1204
    // + 2 + 6000 = 0x2976. The report keeps only its head and tail lines, with one line in between
    // giving the count of lines left out. The file and the window both hold that shortened text.
    CodeBuilder c;
    c.Perspective();
    for (int i = 0; i < 3000; ++i) c.Word(0xC1C1);
    std::string path = Write(BuildModel(2, c.Build(), Small()));
    TTravikForm form(path, ui_, LogFolder());
    form.FormShow();
    ASSERT_EQ(form.Outcome(), CheckOutcome::Checked);
    EXPECT_TRUE(form.LogWritten());
    std::vector<std::string> shown = form.LogLines();
    ASSERT_EQ(shown.size(), LogWindow::kHeadLines + 1 + LogWindow::kTailLines);
    EXPECT_EQ(shown[LogWindow::kHeadLines], "*** 2005 lines left out ***");
    EXPECT_EQ(shown.back(), "2976   [ 0] ~EOF");
    EXPECT_EQ(ReadTextFile(form.LogPath()), LogText(shown));
    EXPECT_EQ(form.RichEdit1.text, LogText(shown));
}

// A check that fails still writes its log anew: the log of an earlier check
// never stands for it.
TEST_F(TravikFormTest, FailedCheckReplacesTheLastLog) {
    // The sound check leaves a log behind. The oversized model is refused before reading, and its
    // log must then hold only its own size message.
    ScriptedPresenter p(Press::Exit);
    EXPECT_TRUE(CheckModel(Write(Layout2Model(998), "sound.mdl"), p, ui_, LogFolder()));
    std::string huge = Write(Layout2Model(998), "huge.mdl");
    fs::resize_file(huge, kMaxModelFileSize + 2);
    TTravikForm form(huge, ui_, LogFolder());
    form.FormShow();
    EXPECT_EQ(form.Outcome(), CheckOutcome::Unreadable);
    EXPECT_EQ(ui_.Texts(), std::vector<std::string>{std::string(kModelFileTooLarge)});
    auto text = ReadTextFile(form.LogPath());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, FileMessageLine(std::string(kModelFileTooLarge), huge,
                                     ModelFileTooLargeReason(kMaxModelFileSize + 2)) +
                         "\r\n");
}

// The repairs write their 4 bytes where they stand: the model keeps its
// identity, a hard link sees the change, a symbolic link stays one. A model
// no one may write is refused and left as it was.
TEST_F(TravikFormTest, RepairsWriteInPlace) {
    // Each run starts from a fresh folder. A hard link to the model shows whether the bytes were
    // written into the same file. A read-only model gives false, keeps 1100 and shows the error
    // message.
    struct Case {
        const char* name;
        bool throughLink;
        bool readOnly;
    };
    for (const Case& c : {Case{"plain", false, false}, Case{"through a link", true, false},
                          Case{"read-only", false, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string model = Write(Layout2Model(1100));
        fs::create_hard_link(model, dir_ / "hard.mdl");
        std::string path = model;
        if (c.throughLink) {
            fs::create_symlink("model.mdl", dir_ / "link.mdl");
            path = (dir_ / "link.mdl").string();
        }
        if (c.readOnly) fs::permissions(model, fs::perms::owner_read);
        auto identity = IdentityOf(model);
        ScriptedUi ui;
        ScriptedPresenter p(Press::Correct);
        EXPECT_EQ(CheckModel(path, p, ui, LogFolder()), !c.readOnly);
        EXPECT_EQ(ReadI32(Read((dir_ / "hard.mdl").string()), 4604), c.readOnly ? 1100 : 998);
        EXPECT_EQ(IdentityOf(model), identity);
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(path));
        }
        EXPECT_EQ(ui.Texts().back(), c.readOnly ? "Error changing Length Data. Click button to exit"
                                                : "Length Data Successfully Changed. Click button to continue");
    }
}

// A log that cannot be written (its folder is taken by a file or a link, or
// belongs to another user) is a warning: the check, its verdict and the
// repair go on without it, and nothing is written through the link.
TEST_F(TravikFormTest, CheckWorksWithoutItsLog) {
    // The file "other.txt" and the empty "elsewhere" folder are watched to prove that nothing is
    // written through a link.
    std::string other = Write(ByteVec{'k', 'e', 'e', 'p'}, "other.txt");
    fs::create_directories(dir_ / "elsewhere");
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the log folder
    };
    const Case cases[] = {
        {"a file in the way", [&] { return Write(ByteVec{1}, "blocker") + PathSeparator() + "sub" + PathSeparator(); }},
#ifndef _WIN32
        {"a link to a folder",
         [&] {
             fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "linked");
             return (dir_ / "linked").string() + PathSeparator();
         }},
        {"a link to a file",
         [&] {
             fs::create_symlink(other, dir_ / "linkfile");
             return (dir_ / "linkfile").string() + PathSeparator();
         }},
        {"another user's folder",
         [&] {
             fs::create_directories(dir_ / "theirs");
             // Without the rights to change the owner, this returns an empty string and the case
             // is skipped.
             if (chown((dir_ / "theirs").c_str(), 65534, 65534) != 0) return std::string();
             return (dir_ / "theirs").string() + PathSeparator();
         }},
#endif
    };
    // In every case, exactly one warning beginning with "Cannot create " is shown. The report
    // still exists in memory, and the repair still writes 998 and closes with Ok.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = c.make();
        if (folder.empty()) continue;  // not the administrator: no other user's folder to make
        ScriptedUi ui;
        std::string path = Write(Layout2Model(1100));
        TTravikForm form(path, ui, folder);
        form.FormShow();
        EXPECT_EQ(form.Outcome(), CheckOutcome::Checked);
        EXPECT_FALSE(form.LogWritten());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(ui.messages[0].text.rfind("Cannot create ", 0), 0u) << ui.messages[0].text;
        EXPECT_TRUE(form.CorrBtn.enabled);
        EXPECT_FALSE(form.LogLines().empty());
        form.CorrBtnClick();
        EXPECT_EQ(form.modalResult, ModalResult::Ok);
        EXPECT_EQ(ReadI32(Read(path), 4604), 998);
        EXPECT_EQ(Read(other), (ByteVec{'k', 'e', 'e', 'p'}));
        EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
    }
}

// The folder the check makes is its user's alone.
TEST_F(TravikFormTest, LogFolderIsPrivate) {
    // The folder already exists with all permissions. The check must narrow it to owner-only
    // access on POSIX and still write the log without a message.
    std::string path = Write(Layout2Model(998));
    fs::create_directories(dir_ / "logs");
    fs::permissions(dir_ / "logs", fs::perms::all);
    TTravikForm form(path, ui_, LogFolder());
    form.FormShow();
    EXPECT_TRUE(form.LogWritten());
    EXPECT_TRUE(ui_.messages.empty());
#ifndef _WIN32
    EXPECT_EQ(fs::status(dir_ / "logs").permissions(), fs::perms::owner_all);
#endif
}

// The repair measures the model again under its lock: a model replaced or
// changed since the check is refused, with the file and the reason named,
// and keeps the length it has.
TEST_F(TravikFormTest, RepairRefusesAModelChangedSinceTheCheck) {
    // The model is changed after FormShow and before the click. The repair must notice, abort,
    // name the path and the reason, and leave the length the change gave it. The in-place case
    // raises the low byte of 0x44C to 0x4D, giving 0x44D.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        std::int32_t lengthAfter;
    };
    const Case cases[] = {
        {"replaced by another model",
         [&](const std::string& path) {
             Write(Layout2Model(1200), "other.mdl");
             fs::rename(dir_ / "other.mdl", path);
         },
         1200},
        {"repaired meanwhile", [&](const std::string& path) {
             ScriptedUi ui;
             ScriptedPresenter p(Press::Correct);
             ASSERT_TRUE(CheckModel(path, p, ui, LogFolder()));
         },
         998},
        {"its length changed in place",
         [&](const std::string& path) {
             ASSERT_TRUE(ChangeBytesInPlace(path, 4604, 4, [](std::span<std::uint8_t> b) { return b[0] = 0x4D, true; }));
         },
         0x44D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Write(Layout2Model(1100));
        ScriptedUi ui;
        TTravikForm form(path, ui, LogFolder());
        form.FormShow();
        ASSERT_TRUE(form.CorrBtn.enabled);
        c.change(path);
        form.CorrBtnClick();
        EXPECT_EQ(form.modalResult, ModalResult::Abort);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, "Error changing Length Data. Click button to exit");
        EXPECT_EQ(ui.messages.back().path, path);
        EXPECT_NE(ui.messages.back().reason.find("changed since it was checked"), std::string::npos);
        EXPECT_EQ(ReadI32(Read(path), 4604), c.lengthAfter);
    }
}

// ---------------------------------------------------------------------------
// The C export

#ifndef _WIN32
class TravikExportTest : public TravikFormTest {
protected:
    using Fn = std::int16_t (*)(const char*);
    // Loads the shared library from the build folder and finds FnCheckMdl. It points TMPDIR at the
    // test folder so the export's log lands there, and TearDown restores or removes the variable.
    void SetUp() override {
        TravikFormTest::SetUp();
        lib_ = dlopen((std::string(QUORVEL_BUILD_DIR) + "/" + TolvaneLibraryFileName()).c_str(), RTLD_NOW);
        ASSERT_NE(lib_, nullptr) << dlerror();
        check_ = reinterpret_cast<Fn>(dlsym(lib_, "FnCheckMdl"));
        ASSERT_NE(check_, nullptr);
        const char* old = std::getenv("TMPDIR");
        if (old) oldTmp_ = old;
        hadTmp_ = old != nullptr;
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
        else unsetenv("TMPDIR");
        if (lib_) dlclose(lib_);
        TravikFormTest::TearDown();
    }
    void* lib_ = nullptr;
    Fn check_ = nullptr;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

// A null path or a missing file gives 0, and a sound model gives -1 with all bits set. The export
// writes its log under TMPDIR in a folder named with UserFolderTag.
TEST_F(TravikExportTest, ResultIsAllBitsForOk) {
    EXPECT_EQ(check_(nullptr), 0);
    EXPECT_EQ(check_((dir_ / "none.mdl").string().c_str()), 0);
    std::string sound = Write(Layout2Model(998), "sound.mdl");
    EXPECT_EQ(check_(sound.c_str()), -1);
    EXPECT_TRUE(fs::exists(dir_ / ("quorvel-" + UserFolderTag()) / "Travik.log"));
    std::string broken = Write(Layout2Model(1100), "broken.mdl");
    ByteVec before = Read(broken);
    EXPECT_EQ(check_(broken.c_str()), 0);  // closed as the Abort-kind exit button
    EXPECT_EQ(Read(broken), before);
}
#endif

}  // namespace
