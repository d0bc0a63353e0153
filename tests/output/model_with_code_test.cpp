#include <gtest/gtest.h>

#include <algorithm>

#include "code_builder.hpp"
#include "input/open_model.hpp"
#include "model_builder.hpp"
#include "output/model_with_code.hpp"
#include "scripted_ui.hpp"

namespace quorvel {
namespace {

// A box drawn by `faces` Poly instructions (up to six).
std::vector<std::uint8_t> BoxCode(int faces) {
    testkit::CodeBuilder c;
    c.Perspective().SetScaleX("scaled", 0, 0, 8).Label("scaled").PbhCall("main", 0x1C).Return().Label("main");
    c.Points(0, {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}, {0, 0, 64}, {64, 0, 64}, {64, 64, 64}, {0, 64, 64}});
    const std::vector<std::vector<std::uint16_t>> all = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                                                         {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    for (int k = 0; k < faces; ++k) c.Poly(0, 0, 0, 0, all[static_cast<std::size_t>(k)]);
    c.Return();
    return c.Build();
}

// New code is put where the model's code begins, in memory only, and
// scanned as an open scans it; code that cannot be walked is refused with
// a reason, never half built.
TEST(ModelWithNewCode, PutsTheCodeInTheBlockAndScansIt) {
    testkit::ModelOptions o;
    o.fullRoom = false;
    const std::vector<std::uint8_t> file = testkit::BuildModel(7, BoxCode(5), o);
    ModelSession s;
    ScriptedUi ui;
    ASSERT_TRUE(OpenModelBytes(s, "box.mdl", file, ui));
    constexpr std::uint8_t kPoly = 0x3E;
    ASSERT_EQ(s.opcodeCounts[kPoly], 5);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> code;
        bool ok;
        std::string problem;
        int polys;
    } cases[] = {
        {"the same code", BoxCode(5), true, "", 5},
        {"a face more", BoxCode(6), true, "", 6},
        {"a face less", BoxCode(4), true, "", 4},
        {"nothing", {}, false, "The assembled code is empty", 0},
        {"an end word alone", {0x00, 0x00}, true, "", 0},
        {"words no instruction has", {0x76, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, false,
         "The assembled code cannot be walked", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ModelWithCode m = ModelWithNewCode(s, file, k.code);
        EXPECT_EQ(m.ok, k.ok) << m.problem;
        EXPECT_EQ(m.problem.substr(0, k.problem.size()), k.problem);
        if (!m.ok) {
            EXPECT_TRUE(m.bytes.empty());
            continue;
        }
        EXPECT_EQ(m.session.bglOffset, s.bglOffset);
        EXPECT_EQ(m.session.bglLength, static_cast<std::int32_t>(k.code.size()));
        EXPECT_EQ(m.session.opcodeCounts[kPoly], k.polys);
        ASSERT_GE(m.bytes.size(), static_cast<std::size_t>(s.bglOffset) + k.code.size());
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + s.bglOffset, m.bytes.begin()));
        EXPECT_TRUE(std::equal(k.code.begin(), k.code.end(), m.bytes.begin() + s.bglOffset));
    }

    // A session whose bytes are not those of its model gives no model.
    const std::vector<std::uint8_t> head(file.begin(), file.begin() + s.bglOffset);
    EXPECT_FALSE(ModelWithNewCode(s, head, BoxCode(5)).ok);
}

}  // namespace
}  // namespace quorvel
