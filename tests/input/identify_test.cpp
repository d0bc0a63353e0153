#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "code_builder.hpp"
#include "input/identify.hpp"
#include "model/model_file_limits.hpp"
#include "model_builder.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

using testkit::BuildModel;
using testkit::CodeBuilder;
using testkit::ModelOptions;

// Perspective, a point list and a Return: a block that ends properly.
std::vector<std::uint8_t> SmallCode() {
    return CodeBuilder().Perspective().Points(0, {{1, 2, 3}, {4, 5, 6}}).Return().Build();
}

void Put8(std::vector<std::uint8_t>& f, std::size_t at, std::uint8_t v) { f.at(at) = v; }
void Put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f.at(at) = static_cast<std::uint8_t>(v);
    f.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

TEST(MatchLayout, EveryLayoutTheBuilderWrites) {
    auto code = SmallCode();
    struct Case {
        int layout;
        int expected;  // 6 and 7 stay 3 until the scan reads byte 4102
        std::int32_t offset;
        bool endTested;
    } cases[] = {
        {1, 1, 5352, false}, {2, 2, 4612, true},  {3, 3, 4268, true}, {4, 4, 2612, true},
        {5, 5, 0x2100, true}, {6, 3, 4268, true}, {7, 3, 4268, true}, {8, 8, 2612, true},
        {9, 9, 4612, true},  {10, 10, 0x3100, true},
    };
    for (const auto& c : cases) {
        auto m = MatchLayout(BuildModel(c.layout, code));
        EXPECT_EQ(m.mdlFormat, c.expected) << "layout " << c.layout;
        EXPECT_EQ(m.bglOffset, c.offset) << "layout " << c.layout;
        EXPECT_EQ(m.bglLength, static_cast<std::int32_t>(code.size())) << "layout " << c.layout;
        EXPECT_EQ(m.endTested, c.endTested) << "layout " << c.layout;
        EXPECT_TRUE(!c.endTested || m.endTestPassed) << "layout " << c.layout;
    }
}

TEST(MatchLayout, Layout1AddsTwentyEightAndReadsTheScale) {
    ModelOptions o;
    o.scaleExponent = -3;
    auto m = MatchLayout(BuildModel(1, SmallCode(), o));
    ASSERT_EQ(m.mdlFormat, 1);
    EXPECT_TRUE(m.hasScaleExponent);
    EXPECT_EQ(m.scaleExponent, -3);
    EXPECT_EQ(m.bglLength, static_cast<std::int32_t>(SmallCode().size()));  // stored as length - 28
}

TEST(MatchLayout, RiffRules) {
    auto code = SmallCode();
    auto plain = BuildModel(11, code);
    auto m = MatchLayout(plain);
    EXPECT_EQ(m.mdlFormat, 11);
    EXPECT_EQ(m.bglLength, static_cast<std::int32_t>(code.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(plain.begin() + m.bglOffset, plain.begin() + m.bglOffset + m.bglLength), code);
    EXPECT_FALSE(m.endTested);

    ModelOptions late;
    late.riffLateCodeChunk = true;
    auto l = MatchLayout(BuildModel(11, code, late));
    EXPECT_EQ(l.mdlFormat, 11);
    EXPECT_EQ(l.bglOffset, m.bglOffset + 4);

    ModelOptions noI;
    noI.riffBreakInfoTag = true;  // a 'B' chunk is still there
    EXPECT_EQ(MatchLayout(BuildModel(11, code, noI)).mdlFormat, 0);

    auto noB = plain;
    noB[static_cast<std::size_t>(m.bglOffset) - 8] = 'X';  // the code chunk's tag
    EXPECT_EQ(MatchLayout(noB).mdlFormat, 0);
}

TEST(MatchLayout, DecidingByte) {
    auto code = SmallCode();
    {   // 2112 decided '1': no marker at 4612 but one at 4268 is layout 3 ...
        auto f = BuildModel(2, code);
        Put16(f, 4612, 0x1234);
        Put16(f, 4268, 0x0076);
        EXPECT_EQ(MatchLayout(f).mdlFormat, 3);
        // ... and with neither marker nothing, even with 'F' at 2604.
        Put16(f, 4268, 0);
        Put8(f, 2604, 'F');
        EXPECT_EQ(MatchLayout(f).mdlFormat, 0);
    }
    {   // 2112 not '1', 2604 'X': 2624 decides, here as '1'.
        auto f = BuildModel(2, code);
        Put8(f, 2112, 0);
        Put8(f, 2604, 'X');
        Put8(f, 2624, '1');
        EXPECT_EQ(MatchLayout(f).mdlFormat, 2);
    }
    {   // 2624 'F' gives layout 4 with the layout 4 offsets.
        auto f = BuildModel(4, code);
        Put8(f, 2604, 0);
        Put8(f, 2624, 'F');
        auto m = MatchLayout(f);
        EXPECT_EQ(m.mdlFormat, 4);
        EXPECT_EQ(m.bglOffset, 2612);
        Put8(f, 2624, 'C');
        EXPECT_EQ(MatchLayout(f).mdlFormat, 8);
    }
    {   // Layout 9: any other deciding byte, marker at 4612.
        auto f = BuildModel(9, code);
        for (std::uint8_t b : {std::uint8_t{'Z'}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            Put8(f, 2624, b);
            EXPECT_EQ(MatchLayout(f).mdlFormat, 9) << int(b);
        }
    }
    {   // Layouts 4 and 8 need no marker word.
        auto noMarker = CodeBuilder().Points(0, {{1, 1, 1}}).Return().Build();
        EXPECT_EQ(MatchLayout(BuildModel(8, noMarker)).mdlFormat, 8);
    }
}

TEST(MatchLayout, Layout5DescriptorFallsThroughToLayout10) {
    auto code = SmallCode();
    auto f5 = BuildModel(5, code);
    EXPECT_EQ(MatchLayout(f5).mdlFormat, 5);
    // Layout 10 files carry a descriptor whose check words differ.
    EXPECT_EQ(MatchLayout(BuildModel(10, code)).mdlFormat, 10);
    // Matching check words but no marker at the block: the layout 10 test.
    auto f = BuildModel(10, code);
    Put16(f, 4152, 0x2222);  // now equal to the word at D + 6
    EXPECT_EQ(MatchLayout(f).mdlFormat, 10);
    // Neither test passes.
    Put16(f, 0x3100, 0x0022);
    EXPECT_EQ(MatchLayout(f).mdlFormat, 0);
}

TEST(MatchLayout, EndTest) {
    auto code = SmallCode();  // ends with Return
    ModelOptions noEnd;
    noEnd.endWord = false;
    EXPECT_TRUE(MatchLayout(BuildModel(2, code, noEnd)).endTestPassed);  // last word is Return

    auto open = CodeBuilder().Perspective().Points(0, {{1, 2, 3}}).Build();  // no Return
    EXPECT_TRUE(MatchLayout(BuildModel(2, open)).endTestPassed);  // zero word follows

    // Followed by 0x0022 but not ending with it: fails.
    auto f = BuildModel(2, open, noEnd);
    Put16(f, 4612 + open.size(), 0x0022);
    auto m = MatchLayout(f);
    EXPECT_EQ(m.mdlFormat, 2);
    EXPECT_FALSE(m.endTestPassed);

    // A length field that overshoots the real end.
    ModelOptions longer;
    longer.lengthField = static_cast<std::int32_t>(code.size()) + 100;
    f = BuildModel(2, code, longer);
    Put16(f, 4612 + code.size() + 100, 0x1111);
    EXPECT_FALSE(MatchLayout(f).endTestPassed);
}

TEST(MatchLayout, ReadsPastTheEndMatchNothing) {
    auto code = SmallCode();
    ModelOptions small;
    small.fullRoom = false;
    for (int layout : {2, 3, 4, 5, 9, 10, 11}) {
        auto full = BuildModel(layout, code, small);
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{57}, std::size_t{2113},
                                std::size_t{2625}, std::size_t{4270}, std::size_t{4613}, full.size() - 1}) {
            if (cut > full.size()) continue;
            std::vector<std::uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
            auto m = MatchLayout(part);  // must not read outside part
            if (m.mdlFormat != 0 && m.endTested) {
                EXPECT_LE(static_cast<std::size_t>(m.bglOffset), part.size());
            }
        }
    }
    // A file too short for the word after the block can still end with Return.
    auto f = BuildModel(2, code, {std::nullopt, false, 0, false, false, false});
    EXPECT_EQ(f.size(), 4612 + code.size());
    EXPECT_TRUE(MatchLayout(f).endTestPassed);
}

TEST(ModelName, CutsFourCharactersAndTrims) {
    struct Case {
        std::string path, name;
    } cases[] = {
        {"cessna.mdl", "cessna"},
        {"x.mdl", "x"},
        {"  my plane .mdl", "my plane"},
        {"plane.MDLX", "plane."},
        {".mdl", ""},
        {"abc", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ModelNameOf(c.path), c.name) << c.path;
}

class IdentifyFile : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("identify_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        auto p = (dir / name).string();
        EXPECT_TRUE(testkit::WriteBytes(p, bytes));
        return p;
    }
};

TEST_F(IdentifyFile, FillsTheSession) {
    auto path = Write("cessna.mdl", BuildModel(2, SmallCode()));
    ModelSession s;
    ASSERT_TRUE(IdentifyModelFile(s, path));
    EXPECT_EQ(s.mdlFormat, 2);
    EXPECT_EQ(s.bglOffset, 4612);
    EXPECT_EQ(s.modelName, "cessna");
    EXPECT_EQ(s.modelDir, dir.string());
    EXPECT_EQ(s.modelPath, path);
}

TEST_F(IdentifyFile, Results) {
    ModelSession s;
    OpenResult missing = IdentifyModelFile(s, (dir / "missing.mdl").string());
    EXPECT_EQ(missing.status, OpenResult::Status::FileError);
    EXPECT_EQ(missing.text, "Error Opening .MDL File");
    EXPECT_EQ(missing.path, (dir / "missing.mdl").string());
    EXPECT_FALSE(missing.reason.empty());

    const std::string junk = Write("junk.mdl", std::vector<std::uint8_t>(5000, 0x41));
    OpenResult unknown = IdentifyModelFile(s, junk);
    EXPECT_EQ(unknown.status, OpenResult::Status::NotRecognised);
    EXPECT_EQ(unknown.text, "Format not recognised, or error in .mdl File");
    EXPECT_EQ(unknown.path, junk);
    EXPECT_FALSE(unknown.OffersChecker());
    EXPECT_EQ(s.mdlFormat, 0);
}

TEST_F(IdentifyFile, BadEndGoesToTheChecker) {
    auto code = SmallCode();
    ModelOptions o;
    o.lengthField = static_cast<std::int32_t>(code.size()) + 10;
    auto bad = BuildModel(2, code, o);
    Put16(bad, 4612 + code.size() + 10, 0x4444);
    auto path = Write("bad.mdl", bad);
    ModelSession s;
    OpenResult r = IdentifyModelFile(s, path);
    EXPECT_EQ(r.status, OpenResult::Status::BadBlockEnd);
    EXPECT_TRUE(r.OffersChecker());
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(r.text, "Format not recognised, or error in .mdl File");
    EXPECT_EQ(s.mdlFormat, 0);
}

TEST_F(IdentifyFile, BlockOutsideTheFileIsRefused) {
    // Layouts 1 and 11 have no end test; a length that runs past the end of
    // the file must still not be accepted.
    ModelOptions o;
    o.lengthField = 1 << 20;
    ModelSession s;
    for (int layout : {1, 11})
        EXPECT_EQ(IdentifyModelFile(s, Write("long.mdl", BuildModel(layout, SmallCode(), o))).status,
                  OpenResult::Status::NotRecognised);
}

// The one verdict every command gives a model. A length field below 2 (one
// stored as 0xFFFFFFF0 reads as -16) fails the end test even where the word
// before the would-be end is a Return, so the checker is offered.
TEST(MatchLayout, VerdictOfLengthFields) {
    auto code = SmallCode();
    struct Case {
        const char* name;
        int layout;
        std::int32_t lengthField;
        IdentifyVerdict verdict;
    };
    const Case cases[] = {
        {"as built", 2, static_cast<std::int32_t>(code.size()), IdentifyVerdict::Recognised},
        {"0xFFFFFFF0", 2, -16, IdentifyVerdict::BadBlockEnd},
        {"one byte", 2, 1, IdentifyVerdict::BadBlockEnd},
        {"zero", 3, 0, IdentifyVerdict::BadBlockEnd},
        {"past the end", 2, 1 << 24, IdentifyVerdict::BadBlockEnd},
        {"layout 11 past the end", 11, 1 << 24, IdentifyVerdict::NotRecognised},
        {"layout 11 negative", 11, -16, IdentifyVerdict::NotRecognised},
        {"layout 1 past the end", 1, 1 << 24, IdentifyVerdict::NotRecognised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelOptions o;
        o.lengthField = c.lengthField;
        auto f = BuildModel(c.layout, code, o);
        // A Return right before the end a negative length points at.
        if (c.layout == 2 && c.lengthField < 0) Put16(f, static_cast<std::size_t>(4612 + c.lengthField - 2), 0x0022);
        EXPECT_EQ(VerdictOf(MatchLayout(f)), c.verdict);
    }
}

TEST_F(IdentifyFile, FilesLargerThanAnyModelAreRefusedUnread) {
    auto path = Write("huge.mdl", BuildModel(2, SmallCode()));
    std::filesystem::resize_file(path, kMaxModelFileSize + 1);  // sparse: no disk taken
    ModelSession s;
    OpenResult r = IdentifyModelFile(s, path);
    EXPECT_EQ(r.status, OpenResult::Status::FileError);
    EXPECT_FALSE(r.OffersChecker());
    EXPECT_EQ(r.text, kModelFileTooLarge);
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(r.reason, ModelFileTooLargeReason(kMaxModelFileSize + 1));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(SettledLayout, ByteAt4102NamesTheFsdsVariant) {
    auto code = testkit::CodeBuilder().Perspective().Return().Build();
    EXPECT_EQ(SettledLayout(testkit::BuildModel(3, code), 3), 3);
    EXPECT_EQ(SettledLayout(testkit::BuildModel(6, code), 3), 6);
    EXPECT_EQ(SettledLayout(testkit::BuildModel(7, code), 3), 7);
    EXPECT_EQ(SettledLayout(testkit::BuildModel(7, code), 2), 2);  // only layout 3 files change
    EXPECT_EQ(SettledLayout(std::vector<std::uint8_t>(100, 0xF9), 3), 3);  // byte beyond the file
}

}  // namespace
}  // namespace quorvel
