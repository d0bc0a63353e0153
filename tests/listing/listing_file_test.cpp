// The header block's settings lines, and the save itself: the "File Exists"
// question, the status texts and an existing file that a failed listing
// leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "code_builder.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "scripted_ui.hpp"
#include "input/open_model.hpp"
#include "large_model.hpp"
#include "listing/listing_header.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"
#include "stray_files.hpp"

namespace quorvel {
namespace {

// The request carries only a source name and a label count, so every other header line comes from
// the session.
std::string Header(const ModelSession& s, std::int32_t labelCount = 0) {
    ListingRequest r;
    r.sourceName = "m";
    r.labelCount = labelCount;
    std::string out;
    WriteFileHeaderBlock(out, s, r);
    return out;
}

// Requires the CR LF after the text, so a line that ends early doesn't match. A text with CR LF
// inside checks several lines in a row.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\r\n") != std::string::npos; }

// Code lengths up to 250000 take 256. From 250001 they take 512, from 500001 768, and 999999 takes
// 1000. Both 1000000 and 0 take 1500, so a zero length gets the largest size.
TEST(ListingHeader, BufferSizeByCodeLength) {
    struct Case {
        std::int32_t length;
        int buf;
    } cases[] = {{1, 256}, {250000, 256}, {250001, 512}, {500001, 768}, {999999, 1000}, {1000000, 1500}, {0, 1500}};
    for (const auto& c : cases) EXPECT_EQ(BufferSizeFor(c.length), c.buf) << c.length;
}

// 1000 part points and 1450 labels add no lines. One more of each, 1001 and 1451, adds MAXPTLST
// and the LABELS and PATCHES pair, with PATCHES right after LABELS.
TEST(ListingHeader, SettingsLines) {
    ModelSession s;
    s.mdlFormat = 7;
    s.bglLength = 100;
    s.maxPartPoints = 1000;
    std::string h = Header(s, 1450);
    EXPECT_TRUE(Has(h, "Set( FSVERS 700 )"));
    EXPECT_TRUE(Has(h, "Set( LINBUF 256 )"));
    EXPECT_EQ(h.find("MAXPTLST"), std::string::npos);
    EXPECT_EQ(h.find("LABELS"), std::string::npos);

    s.maxPartPoints = 1001;
    h = Header(s, 1451);
    EXPECT_TRUE(Has(h, "Set( MAXPTLST 1001 )"));
    EXPECT_TRUE(Has(h, "Set( LABELS 1596 )\r\nSet( PATCHES 2394 )"));

    // bglLength stays 100, so BufferSizeFor gives 256. Layouts 10 and 11 still print LINBUF 1000,
    // so for them the layout, not the code length, sets it.
    struct Layout {
        MdlFormat format;
        const char* version;
        const char* linbuf;
    } layouts[] = {{1, "Set( FSVERS 600 )", "Set( LINBUF 256 )"},  {8, "Set( FSVERS 650 )", "Set( LINBUF 256 )"},
                   {10, "Set( FSVERS 732 )", "Set( LINBUF 1000 )"}, {11, "Set( FSVERS 800 )", "Set( LINBUF 1000 )"},
                   {2, "Set( FSVERS 700 )", "Set( LINBUF 256 )"}};
    for (const auto& l : layouts) {
        s.mdlFormat = l.format;
        h = Header(s);
        EXPECT_TRUE(Has(h, l.version)) << int(l.format);
        EXPECT_TRUE(Has(h, l.linbuf)) << int(l.format);
    }
    // Layout 0 writes no FSVERS line at all.
    s.mdlFormat = 0;
    EXPECT_EQ(Header(s).find("FSVERS"), std::string::npos);
}

// A list with a heading and one name is left out, and one with a heading and two names is printed.
// The carriage return in "b\r.bmp" prints as '?', so the name can't break the listing's lines. The
// session has no parts, and the header carries the line that parts analysis is disabled.
TEST(ListingHeader, TextureListsNeedTwoNamesAndPartsNeedAScale) {
    ModelSession s;
    s.mdlFormat = 7;
    s.standardTextures = {" Std. Texture Files", "  only.bmp"};
    s.bitmapTextures = {" LoadBitmap( ) Texture Files", "A.bmp", "b\r.bmp"};
    std::string h = Header(s);
    EXPECT_EQ(h.find("only.bmp"), std::string::npos);
    EXPECT_TRUE(Has(h, "; Uses the following bitmap (.bmp) Texture files:\r\n;    A.bmp\r\n;    b?.bmp\r\n;"));
    EXPECT_TRUE(Has(h, "\r\n; Longitudinal dimension exceeds 32767 drawing units, so parts analysis is disabled\r\n"));

    // A scale word that gives no units per metre keeps drawing units.
    s.parts = {PartRecord{0x1234, 3, 10, 0, 5, -5, 0, 20}};
    // The part's label prints as :L001234, and its other values come out in a different column
    // order from the record's fields.
    h = Header(s);
    EXPECT_TRUE(Has(h, ";   All dimensions in drawing units"));
    EXPECT_TRUE(Has(h, ";  :L001234     3         0       20        0       10       -5        5"));
}

// Each test writes a small model named cub.mdl and opens it. The listing goes to cub.scx in the
// same folder, and the folder is removed afterwards.
class SaveListing : public ::testing::Test {
protected:
    std::filesystem::path dir;
    ModelSession session;
    ScriptedUi ui;
    std::string modelPath, sourcePath;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / "quorvel_listing_save";
        std::filesystem::create_directories(dir);
        modelPath = (dir / "cub.mdl").string();
        sourcePath = (dir / "cub.scx").string();
        testkit::CodeBuilder b;
        b.Perspective().PbhCall("main", 0x1C).Return().Label("main").Label("x").Nop().Return().Return();
        testkit::ModelOptions o;
        o.fullRoom = false;
        ASSERT_TRUE(testkit::WriteBytes(modelPath, testkit::BuildModel(7, b.Build(), o)));
        ASSERT_TRUE(OpenModel(session, modelPath, ui));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Always a Standard listing to sourcePath, with the fixture's scripted UI.
    ListingStatus Save() { return WriteSourceListing(session, MakeListingRequest(session, sourcePath, ListingMode::Standard), ui); }
    std::string Source() { return ReadTextFile(sourcePath).value_or("<none>"); }
};

TEST_F(SaveListing, NewFileIsWrittenWithItsStatusTexts) {
    auto st = Save();
    EXPECT_EQ(st.outcome, ListingStatus::Outcome::Written);
    EXPECT_EQ(st.statusText, "New Source File Saved");
    EXPECT_EQ(st.sourceLabel, "Using Newly Saved Source File");
    // The header names the file with an upper-case extension, although the path is lower case.
    EXPECT_NE(Source().find(";  File: cub.SCX  ****"), std::string::npos);
}

// Whether an existing file may go is asked before the writer runs; the
// writer replaces it whole.
TEST_F(SaveListing, ExistingFileIsReplaced) {
    // The file already holds "old" before the save.
    ASSERT_TRUE(WriteFileAtomically(sourcePath, std::string("old")));
    auto st = Save();
    EXPECT_EQ(st.outcome, ListingStatus::Outcome::Written);
    EXPECT_EQ(st.sourceLabel, "Using Newly Saved Source File");
    EXPECT_NE(Source().find(";  File: cub.SCX"), std::string::npos);
}

// Asking for the listing at the model's own path fails before any write. The model's bytes stay
// the same, and the message ends with that path.
TEST_F(SaveListing, TheModelItselfIsNeverTheListing) {
    auto before = ReadWholeFile(modelPath);
    auto st = WriteSourceListing(session, MakeListingRequest(session, modelPath, ListingMode::Standard), ui);
    EXPECT_EQ(st.outcome, ListingStatus::Outcome::Failed);
    EXPECT_EQ(ReadWholeFile(modelPath), before);
    EXPECT_EQ(ui.messages.back().text, std::string(kListingOverModelText) + modelPath);
}

// The session keeps the offsets from the open, while the writer reads the changed file. The 0x4F
// at the main code's first instruction makes the write fail, after which the old file and an empty
// set of temporary files must remain. Removing the model then fails the open itself, again leaving
// "old".
TEST_F(SaveListing, FailedListingLeavesTheExistingFileAlone) {
    ASSERT_TRUE(WriteFileAtomically(sourcePath, std::string("old")));
    // The model changes on disk after the open: an unknown code in the main code.
    auto bytes = *ReadWholeFile(modelPath);
    const auto at = static_cast<std::size_t>(session.firstPbhCallTarget);
    bytes[at] = 0x4F;
    ASSERT_TRUE(testkit::WriteBytes(modelPath, bytes));
    auto st = Save();
    EXPECT_EQ(st.outcome, ListingStatus::Outcome::Failed);
    EXPECT_EQ(st.statusText, "Saving Source File");
    EXPECT_EQ(Source(), "old");
    EXPECT_TRUE(testkit::TemporaryFilesIn(FolderOf(sourcePath)).empty());
    EXPECT_EQ(ui.messages.back().text.rfind("Unidentified Hex Code $H4F at Hex Offset $H", 0), 0u);

    std::filesystem::remove(modelPath);
    st = Save();
    EXPECT_EQ(st.outcome, ListingStatus::Outcome::Failed);
    EXPECT_EQ(ui.messages.back().text, "Error Opening .MDL File");
    EXPECT_EQ(Source(), "old");
}

// A listing of several pieces written to the file is the listing built in
// memory, byte for byte.
TEST(SaveLargeListing, StreamedFileEqualsTheListingInMemory) {
    // 400 KiB of code makes each listing larger than 512 KiB, so the writer hands it over in
    // several pieces.
    auto dir = std::filesystem::temp_directory_path() / "quorvel_listing_large";
    std::filesystem::create_directories(dir);
    std::string modelPath = (dir / "large.mdl").string();
    std::string sourcePath = (dir / "large.scx").string();
    ASSERT_TRUE(testkit::WriteBytes(modelPath, testkit::BuildModel(7, testkit::BuildLargeModelCode(400 * 1024))));
    ModelSession s;
    ScriptedUi ui;
    ASSERT_TRUE(OpenModel(s, modelPath, ui));
    for (ListingMode mode : {ListingMode::Standard, ListingMode::MultiResMaster, ListingMode::MultiResMacro}) {
        ListingRequest r = MakeListingRequest(s, sourcePath, mode);
        ListingText inMemory = BuildSourceListing(s, r, *ReadWholeFile(modelPath), ui);
        ASSERT_EQ(inMemory.outcome, ListingText::Outcome::Complete);
        ASSERT_GT(inMemory.text.size(), 2u * 256u * 1024u);
        // The old listing is removed so that each mode's write makes a new file.
        std::filesystem::remove(sourcePath);
        ASSERT_EQ(WriteSourceListing(s, r, ui).outcome, ListingStatus::Outcome::Written);
        EXPECT_TRUE(ReadTextFile(sourcePath) == inMemory.text) << static_cast<int>(mode);
    }

    // An unknown code near the end, after pieces have gone to the file: the
    // listing in place stays as it was and no temporary file is left.
    auto before = ReadTextFile(sourcePath);
    auto bytes = *ReadWholeFile(modelPath);
    // The offset of the third-from-last command gets the unknown code 0x4F, so the failure comes
    // after earlier pieces have already been written.
    bytes[static_cast<std::size_t>(s.commandOffsets[static_cast<std::size_t>(s.CommandCount() - 3)])] = 0x4F;
    ASSERT_TRUE(testkit::WriteBytes(modelPath, bytes));
    auto st = WriteSourceListing(s, MakeListingRequest(s, sourcePath, ListingMode::Standard), ui);
    EXPECT_EQ(st.outcome, ListingStatus::Outcome::Failed);
    EXPECT_EQ(ui.messages.back().text.rfind("Unidentified Hex Code $H4F", 0), 0u);
    EXPECT_TRUE(ReadTextFile(sourcePath) == before);
    EXPECT_TRUE(testkit::TemporaryFilesIn(FolderOf(sourcePath)).empty());
    // Runs only if no ASSERT above failed, since a failed ASSERT returns from the test first.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
