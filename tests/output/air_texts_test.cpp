/*
 * Tests reading and rewriting the text records of an .air file. ReadAirTexts takes the title,
 * description, specification and tail number from records of types 1 to 4. WriteAirTexts rewrites
 * the file with those four text records first, then every other record in the order it was read.
 * Damaged record framing and missing files fail with a message, a path and a reason, and leave the
 * bytes on disk as they were. OpenAirFile asks for the file through the UI's dialog, and the
 * memo-line helpers split and join the line-broken texts these records hold.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.hpp"
#include "output/air_texts.hpp"
#include "output/output_texts.hpp"
#include "output_fixtures.hpp"
#include "output_test_dir.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

using testkit::AirNumeric;
using testkit::AirRecordBytes;
using testkit::AirText;

// The scripted UI lets each test supply dialog answers and then inspect the dialogs and messages
// that were raised.
class AirFile : public test::OutputDirTest {
protected:
    ScriptedUi ui;
};

// Joins the framed bytes of each record in order, giving the byte image that a rewritten file is
// compared against.
std::vector<std::uint8_t> Cat(std::initializer_list<testkit::AirRecordSpec> records) {
    std::vector<std::uint8_t> f;
    for (const auto& r : records) {
        auto b = AirRecordBytes(r);
        f.insert(f.end(), b.begin(), b.end());
    }
    return f;
}

TEST_F(AirFile, TextsComeFirstAndEveryOtherRecordIsKept) {
    auto numeric1 = AirNumeric(0x101, 40);
    auto numeric2 = AirNumeric(0x330, 70000);  // a large one
    auto zeroType = AirNumeric(0, 5);          // kept although it is not above 4
    std::string path = Write("cub.air", testkit::BuildAirFile({numeric1, AirText(1, "Old title"), numeric2,
                                                              AirText(2, "first\r\n"), AirText(2, "second\r\n"),
                                                              zeroType, AirText(4, "N123")}));
    AirTextsRead read = ReadAirTexts(path);
    ASSERT_TRUE(read.Read());
    AirTexts* texts = &read.texts;
    EXPECT_EQ(texts->title, "Old title");
    EXPECT_EQ(texts->descriptionLines, std::vector<std::string>{"second"});  // the last one read
    EXPECT_TRUE(texts->specificationLines.empty());
    EXPECT_EQ(texts->tailNumber, "N123");

    texts->title = "Piper Cub";
    texts->descriptionLines = {"A", "B"};
    OutputOutcome r = WriteAirTexts(path, *texts);
    ASSERT_EQ(r.status, OutputStatus::Done);
    EXPECT_EQ(r.statusText, kAirFileUpdated);
    // The empty specification is still written, as an empty type 3 record, and the numeric records
    // follow in their read order, after all four texts.
    auto expected = Cat({AirText(1, "Piper Cub"), AirText(2, "A\r\nB\r\n"), AirText(3, ""), AirText(4, "N123"),
                         numeric1, numeric2, zeroType});
    EXPECT_EQ(Read(path), expected);
    // After the update, nothing is left behind under the temporary name.
    EXPECT_FALSE(FileExists(PathOf("AirFile.tmp")));
}

TEST_F(AirFile, FileWithoutTextsGetsFourRecords) {
    std::string path = Write("x.air", testkit::BuildAirFile({AirNumeric(7, 3)}));
    // A file with no text records gains all four, empty, ahead of its existing record.
    ASSERT_EQ(WriteAirTexts(path, AirTexts{}).status, OutputStatus::Done);
    auto out = Read(path);
    auto expected = Cat({AirText(1, ""), AirText(2, ""), AirText(3, ""), AirText(4, ""), AirNumeric(7, 3)});
    EXPECT_EQ(out, expected);
    // A description of the lines A and B takes seven data bytes.
    EXPECT_EQ(AirRecordBytes(AirText(2, JoinMemoLines({"A", "B"}))).size(), 8u + 7u);
}

TEST_F(AirFile, DamagedOrMissingFilesAreReportedAndLeftAlone) {
    auto good = testkit::BuildAirFile({AirText(1, "T"), AirNumeric(9, 10)});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto pastEnd = good;
    pastEnd[pastEnd.size() - 10 - 4] = 11;  // the numeric record claims 11 bytes
    // Three bytes after the last record are fewer than a record header needs.
    auto shortHeader = good;
    shortHeader.insert(shortHeader.end(), {1, 0, 0});
    auto hugeLength = good;
    hugeLength[4 + 3] = 0xFF;
    for (const Case& c : {Case{"record past the end", pastEnd}, Case{"header cut short", shortHeader},
                          Case{"huge length", hugeLength}}) {
        SCOPED_TRACE(c.name);
        // A fresh UI for each case keeps messages from one case out of the next.
        ui = ScriptedUi();
        std::string path = Write("bad.air", c.bytes);
        AirTextsRead read = ReadAirTexts(path);
        // Writing to a damaged file must fail the same way reading it does, and the byte check
        // below proves the write left the file untouched.
        OutputOutcome written = WriteAirTexts(path, AirTexts{"new", {}, {}, ""});
        for (const OutputOutcome& o : {read.outcome, written}) {
            EXPECT_EQ(o.status, OutputStatus::Failed);
            EXPECT_EQ(o.message, kAirRecordPastEnd);
            EXPECT_EQ(o.path, path);
        }
        EXPECT_EQ(Read(path), c.bytes);
    }
    ui = ScriptedUi();
    // A missing file fails both on read and on write, each with the open message. The write must
    // not create the file.
    AirTextsRead none = ReadAirTexts(PathOf("none.air"));
    EXPECT_EQ(none.outcome.status, OutputStatus::Failed);
    EXPECT_EQ(none.outcome.message, kCouldNotOpenAir);
    EXPECT_FALSE(none.outcome.reason.empty());
    OutputOutcome written = WriteAirTexts(PathOf("none.air"), AirTexts{});
    EXPECT_EQ(written.status, OutputStatus::Failed);
    EXPECT_EQ(written.message, kCouldNotOpenAir);
    EXPECT_FALSE(FileExists(PathOf("none.air")));
}

// The update writes a file of its own unique name: whatever stands under
// the old fixed name is left alone. A file nobody may write is refused
// before anything is touched.
TEST_F(AirFile, PlantedTemporaryNamesAndReadOnlyFiles) {
    auto original = testkit::BuildAirFile({AirText(1, "T")});
    std::string path = Write("a.air", original);
    Write("AirFile.tmp", {1, 2, 3});
    // A directory planted under the ".part~" name next to the file does not stop the update and is
    // left in place.
    std::filesystem::create_directories(dir / "a.air.part~" / "x");
    ASSERT_EQ(WriteAirTexts(path, AirTexts{"U", {}, {}, ""}).status, OutputStatus::Done);
    EXPECT_EQ(Read(PathOf("AirFile.tmp")), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a.air.part~" / "x"));

    auto updated = Read(path);
    // With only read permission set, the write is refused before anything changes, so the file
    // keeps the bytes of the first update.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    OutputOutcome refused = WriteAirTexts(path, AirTexts{"V", {}, {}, ""});
    EXPECT_EQ(refused.status, OutputStatus::Failed);
    EXPECT_EQ(refused.message, kCouldNotWriteAir);
    EXPECT_EQ(refused.path, path);
    EXPECT_FALSE(refused.reason.empty());
    EXPECT_EQ(Read(path), updated);
}

TEST_F(AirFile, OpenAsksForTheFileFromTheAircraftFolder) {
    std::string path = Write("cub.air", testkit::BuildAirFile({AirText(1, "Cub")}));
    const std::string s(1, PathSeparator());
    std::string modelDir = dir.string() + s + "model";
    // With no scripted answer the dialog is cancelled. It starts one folder up from the model
    // folder, with a trailing separator.
    EXPECT_EQ(OpenAirFile(modelDir, ui).outcome.status, OutputStatus::Cancelled);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Select .air File");
    EXPECT_EQ(ui.dialogs[0].initialDir, dir.string() + s);
    ui.openAnswers = {path};
    OpenedAirFile opened = OpenAirFile(modelDir, ui);
    ASSERT_EQ(opened.outcome.status, OutputStatus::Done);
    EXPECT_EQ(opened.path, path);
    EXPECT_EQ(opened.texts.title, "Cub");
    EXPECT_EQ(ui.messages.size(), 0u);
}

TEST(AirTextRules, MemoLinesAndTextEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR, LF and CRLF each end a line. A final line break adds no empty line, while an empty line
    // between two others is kept.
    for (const Case& c : {Case{"", {}}, Case{"A", {"A"}}, Case{"A\r\nB\r\n", {"A", "B"}},
                          Case{"A\r\n\r\nB", {"A", "", "B"}}, Case{"A\nB\rC", {"A", "B", "C"}}})
        EXPECT_EQ(SplitMemoLines(c.text), c.lines) << c.text;
    EXPECT_EQ(JoinMemoLines({"A", "B"}), "A\r\nB\r\n");
    EXPECT_EQ(JoinMemoLines({}), "");

    // A text ends at its first zero byte.
    testkit::AirRecordSpec r{1, {'a', 'b', 0, 'c', 0}};
    auto file = testkit::BuildAirFile({r});
    auto records = ParseAirRecords(file);
    ASSERT_TRUE(records);
    EXPECT_EQ(TextsFromAir(file, *records).title, "ab");
}

TEST(AirTextRules, DialogFolder) {
    const std::string s(1, PathSeparator());
    // The first path ends in "model" under an Aircraft folder and yields its parent. The second
    // ends in "Model" with no Aircraft folder and is returned unchanged.
    EXPECT_EQ(AirDialogFolder(s + "sim" + s + "Aircraft" + s + "cub" + s + "model"),
              s + "sim" + s + "Aircraft" + s + "cub" + s);
    EXPECT_EQ(AirDialogFolder(s + "sim" + s + "cub" + s + "Model"), s + "sim" + s + "cub" + s + "Model");
}

}  // namespace
}  // namespace quorvel
