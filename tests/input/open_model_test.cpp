// Opening a model file from disk, and the night-texture search in the
// folders beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "common/platform.hpp"
#include "input/code_scan.hpp"
#include "input/open_model.hpp"
#include "model/instruction_set.hpp"
#include "model_builder.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testkit::CodeBuilder;

// A one-character string of the platform's path separator, so every expected path below is built
// the same way the code under test builds it.
const std::string kSep(1, PathSeparator());

// A folder tree under the temporary folder, removed afterwards.
class NightTextureTree : public ::testing::Test {
protected:
    // Naming the root after the running test gives each test its own tree, and removing it first
    // clears anything left by an earlier run that stopped before TearDown; Foo/model beside
    // Foo/texture is the layout the night-texture search looks for.
    void SetUp() override {
        root_ = TemporaryFolder() + "quorvel-open-test-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_ + kSep + "Foo" + kSep + "model");
        fs::create_directories(root_ + kSep + "Foo" + kSep + "texture");
        fs::create_directories(root_ + kSep + "Other");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The file holds one byte because only its existence is checked; a failed ASSERT here returns
    // from Touch only, not from the test.
    void Touch(const std::string& relative) { ASSERT_TRUE(testkit::WriteBytes(root_ + kSep + relative, {0})); }

    // Builds a layout 7 model with two standard bitmaps (Fuse, gear), one LoadBitMap per given
    // name and a single two-point part; EXPECT rather than ASSERT because the function returns a
    // value.
    std::string WriteModel(const std::string& relative, const std::vector<std::string>& bitmapNames) {
        CodeBuilder b;
        b.Perspective().Bitmap("Fuse", ".bmp").Bitmap("gear", ".bmp");
        for (const auto& n : bitmapNames) b.LoadBitMap(0, 1, 0, 0, 0, 0, n);
        b.Points(0, {{0, -20, 50}, {10, 0, 100}});
        // Each Nop takes two bytes, so 260 of them keep the point list well over 490 bytes from
        // the end of the block, where point lists are not counted as parts.
        for (int i = 0; i < 260; ++i) b.Nop();
        b.Return();
        std::string path = root_ + kSep + relative;
        EXPECT_TRUE(testkit::WriteBytes(path, testkit::BuildModel(7, b.Build())));
        return path;
    }

    std::string root_;
    ModelSession session_;
    ScriptedUi ui_;
};

// Wing.bmp has Wing_LM.bmp beside it in Foo/texture, so the night texture joins the sorted bitmap
// list, while Tail.bmp has none; standard names come back lower-cased and indented by two spaces.
TEST_F(NightTextureTree, OpenFillsTheSessionAsTheMainWindowShowsIt) {
    Touch("Foo/texture/Tail.bmp");
    Touch("Foo/texture/Wing.bmp");
    Touch("Foo/texture/Wing_LM.bmp");
    auto path = WriteModel("Foo/model/foo.mdl", {"Wing.bmp", "Tail.bmp"});
    ASSERT_TRUE(OpenModel(session_, path, ui_)) << ::testing::PrintToString(ui_.Texts());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(session_.mdlFormat, 7);
    EXPECT_EQ(session_.maxDataLength, 1048559);
    EXPECT_EQ(session_.modelName, "foo");
    EXPECT_EQ(session_.standardTextures, (std::vector<std::string>{" Std. Texture Files", "  fuse.bmp", "  gear.bmp"}));
    EXPECT_EQ(session_.bitmapTextures,
              (std::vector<std::string>{" LoadBitmap( ) Texture Files", "Tail.bmp", "Wing.bmp", "Wing_LM.bmp"}));
    // The texture folder is found as the sibling "texture" of the "model" folder holding the file,
    // and it keeps a trailing separator.
    EXPECT_EQ(session_.textureDir, root_ + kSep + "Foo" + kSep + "texture" + kSep);
    // Parts are normalised: heights above the lowest point, distance back
    // from the foremost point.
    ASSERT_EQ(static_cast<std::int32_t>(session_.parts.size()), 1);
    // The lowest point has y = -20, so minY is stored as 20 and the part's y range -20..0 becomes
    // 0..20; the foremost z is 100, so z 100..50 becomes fore 0 and aft 50.
    EXPECT_EQ(session_.minY, 20);
    EXPECT_EQ(session_.parts[0].bottom, 0);
    EXPECT_EQ(session_.parts[0].top, 20);
    EXPECT_EQ(session_.parts[0].fore, 0);
    EXPECT_EQ(session_.parts[0].aft, 50);
}

// Tail.bmp is not in Foo/texture, so the user is asked for the folder; the dialog starts in Foo,
// the parent of the model folder, and the chosen Other folder gets a trailing separator.
TEST_F(NightTextureTree, FirstNameMissingAsksForTheFolder) {
    Touch("Other/Tail.bmp");
    Touch("Other/Tail_LM.bmp");
    auto path = WriteModel("Foo/model/foo.mdl", {"Tail.bmp"});
    ui_.folderAnswers.push_back(root_ + kSep + "Other");
    ASSERT_TRUE(OpenModel(session_, path, ui_));
    ASSERT_EQ(ui_.dialogs.size(), 1u);
    EXPECT_EQ(ui_.dialogs[0].title, "A/c Texture Files are in");
    EXPECT_EQ(ui_.dialogs[0].initialDir, root_ + kSep + "Foo" + kSep);
    EXPECT_EQ(session_.textureDir, root_ + kSep + "Other" + kSep);
    EXPECT_EQ(session_.bitmapTextures, (std::vector<std::string>{" LoadBitmap( ) Texture Files", "Tail.bmp", "Tail_LM.bmp"}));
}

// With no scripted folder answer the dialog counts as cancelled: one warning, the open still
// succeeds and textureDir stays empty.
TEST_F(NightTextureTree, NoTextureFolderWarnsAndTheOpenGoesOn) {
    const std::string warning = "Textures Directory not defined - Unable to check for Night Textures";
    // The folder dialog cancelled.
    auto inModel = WriteModel("Foo/model/foo.mdl", {"Tail.bmp"});
    ASSERT_TRUE(OpenModel(session_, inModel, ui_));
    EXPECT_EQ(ui_.Texts(), std::vector<std::string>{warning});
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(session_.textureDir, "");

    // A model outside any folder named model: no dialog.
    ScriptedUi ui;
    auto outside = WriteModel("Other/bar.mdl", {"Tail.bmp"});
    ASSERT_TRUE(OpenModel(session_, outside, ui));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{warning});
    EXPECT_TRUE(ui.dialogs.empty());
}

// With no LoadBitMap names the list holds only its heading and no warning is given, even though
// the model is outside a model folder.
TEST_F(NightTextureTree, ModelWithoutBitmapNamesSkipsTheSearch) {
    auto path = WriteModel("Other/bar.mdl", {});
    ASSERT_TRUE(OpenModel(session_, path, ui_));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(session_.bitmapTextures.size(), 1u);
}

TEST_F(NightTextureTree, NamesWithoutBmpAndTheNameLimit) {
    Touch("Foo/texture/a.BMP");
    Touch("Foo/texture/_LM.bmp");
    // The search still reaches Foo/texture from a folder named Models, as the expected list below
    // shows.
    session_.modelPath = root_ + kSep + "Foo" + kSep + "Models" + kSep + "x.mdl";  // "model" starts a longer name
    session_.bitmapTextures = {std::string(kBitmapTextureHeading), "a.BMP"};
    // a.BMP has no lower-case ".bmp", so its base is empty and the night name to look for is
    // "_LM.bmp", which exists.
    ASSERT_TRUE(FindNightTextures(session_, ui_));
    // No ".bmp" in exact case: an empty base.
    EXPECT_EQ(session_.bitmapTextures, (std::vector<std::string>{" LoadBitmap( ) Texture Files", "_LM.bmp", "a.BMP"}));

    ModelSession many;
    many.modelPath = session_.modelPath;
    many.bitmapTextures = {std::string(kBitmapTextureHeading), "a.BMP"};
    // With the heading and a.BMP this makes 66 entries, 65 of them names, one past the limit of
    // 64.
    for (int i = 0; i < 64; ++i) {
        std::string name = std::to_string(100 + i);
        name += ".bmp";
        many.bitmapTextures.push_back(name);
    }
    ScriptedUi ui;
    OpenResult r = FindNightTextures(many, ui);
    EXPECT_EQ(r.status, OpenResult::Status::Error);
    EXPECT_EQ(r.text, "Too Many Texture Files to check for Night Textures (more than 64)");
    EXPECT_TRUE(ui.messages.empty());  // the caller presents it
}

// A missing file returns FileError without showing anything, and the session's format stays 0.
TEST(OpenModel, MissingFile) {
    ModelSession s;
    ScriptedUi ui;
    OpenResult r = OpenModel(s, TemporaryFolder() + "quorvel-no-such-model.mdl", ui);
    EXPECT_EQ(r.status, OpenResult::Status::FileError);
    EXPECT_EQ(r.text, "Error Opening .MDL File");
    EXPECT_TRUE(ui.messages.empty());  // the caller presents it
    EXPECT_EQ(s.mdlFormat, 0);
}

// The open reads the file up to a little past the code block (as far as
// the longest instruction could reach), not the megabytes after it, and the
// scan and the listing work on those bytes.
TEST(OpenModel, ReadsUpToTheCodeBlockOnly) {
    auto code = CodeBuilder().Perspective().Points(0, {{1, 2, 3}}).Return().Build();
    auto model = testkit::BuildModel(7, code);
    // 4268 is the code start of layout 7, so the read must stop one longest instruction past the
    // end of the code.
    const std::size_t needed = 4268 + code.size() + LongestInstructionLength();
    // Eight mebibytes of 0x5A filler after that point must not be read.
    model.resize(needed + (8 << 20), 0x5A);
    std::string path = TemporaryFolder() + "quorvel-open-test-long.mdl";
    ASSERT_TRUE(testkit::WriteBytes(path, model));
    ModelSession s;
    ScriptedUi ui;
    ModelRead read = OpenModelFile(s, path, ui);
    // The file is removed before the asserts so a failure does not leave it behind.
    fs::remove(path);
    ASSERT_TRUE(read.result) << read.result.text;
    const std::vector<std::uint8_t>* bytes = &read.bytes;
    EXPECT_EQ(bytes->size(), needed);
    EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), model.begin()));
    EXPECT_EQ(s.mdlFormat, 7);
}

}  // namespace
}  // namespace quorvel
