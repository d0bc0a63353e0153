// The label table: sorted insertion, duplicates, capacity and resolution.
#include <gtest/gtest.h>

#include <cstdio>

#include "scripted_ui.hpp"
#include "library/label_table.hpp"
#include "library/statement_table.hpp"
#include "library/tokenizer.hpp"
#include "model/instruction_set.hpp"
#include "pass_fixture.hpp"

namespace quorvel::library::test {
namespace {

AssemblyState FreshState() {
    AssemblyState s;
    ResetAssemblyState(s);
    return s;
}

std::string LabelName(int i) {
    char text[16];
    std::snprintf(text, sizeof text, ":l%06X", i);
    return text;
}

bool Sorted(const AssemblyState& s) {
    for (std::size_t i = 1; i < s.labels.size(); ++i)
        if (CompareLabelNames(s.labels[i - 1].name, s.labels[i].name) >= 0) return false;
    return true;
}

TEST(LabelTable, CompareIsUnsignedBytewise) {
    EXPECT_LT(CompareLabelNames(" ", ":a"), 0);  // the sentinel sorts first
    EXPECT_LT(CompareLabelNames(":a", ":ab"), 0);
    EXPECT_LT(CompareLabelNames(":z", "\xE9"), 0);  // 0xE9 is above every ASCII byte
    EXPECT_EQ(CompareLabelNames(":x", ":x"), 0);
}

TEST(LabelTable, OutOfOrderLabelsAreInsertedSorted) {
    auto s = FreshState();
    for (const char* name : {":m", ":c", ":x", ":a", ":\xE9", ":d"}) EXPECT_EQ(AddLabel(s, name, 1), 0);
    EXPECT_TRUE(Sorted(s));
    EXPECT_EQ(s.labels.size(), 7u);
    EXPECT_EQ(s.labels[0].name, " ");
    ASSERT_NE(FindLabel(s, ":d"), nullptr);
    EXPECT_EQ(FindLabel(s, ":e"), nullptr);
    EXPECT_EQ(AddLabel(s, ":c", 2), kErrDuplicateLabel);
    EXPECT_EQ(AddLabel(s, ":\xE9", 2), kErrDuplicateLabel);
    EXPECT_EQ(FindLabel(s, ":c")->offset, 1);
}

TEST(LabelTable, MoreThanCapacityIsRejectedWithoutOverrun) {
    auto s = FreshState();
    for (int i = 0; i < static_cast<int>(kLabelCapacity); ++i) ASSERT_EQ(AddLabel(s, LabelName(i), i), 0);
    EXPECT_EQ(AddLabel(s, LabelName(9000), 1), kErrTooManyLabels);
    EXPECT_EQ(AddLabel(s, ":a", 1), kErrTooManyLabels);
    EXPECT_EQ(s.labels.size(), kLabelCapacity + 1);
    EXPECT_EQ(AddLabel(s, LabelName(5), 1), kErrDuplicateLabel);
}

TEST(LabelTable, OverflowFailsTheAssemblyWithAClearLine) {
    std::vector<std::string> lines;
    for (int i = 0; i <= static_cast<int>(kLabelCapacity); ++i) lines.push_back(LabelName(i));
    auto r = RunPasses(lines);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.log, std::vector<std::string>{"Error in Line 8193 -  " + LabelName(8192) +
                                              "   Too many labels - the label table holds 8192"});
}

TEST(LabelTable, TooManyCallsBoxOnlyForLateInsertions) {
    ScriptedUi ui;
    auto s = FreshState();
    s.ui = &ui;
    for (int i = 1; i <= 4094; ++i) ASSERT_EQ(AddLabel(s, LabelName(2 * i), 0), 0);
    EXPECT_TRUE(ui.messages.empty());  // appending never warns
    ASSERT_EQ(AddLabel(s, LabelName(3), 0), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Too Many Calls/Jumps");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(Sorted(s));
}

// ResolveLabel on one token at a time.
struct ResolveCase {
    const char* name;
    const char* token;
    std::int32_t base;
    int width;
    int rc;
    std::vector<std::uint8_t> bytes;
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, GivesDisplacementOrCode) {
    const auto& c = GetParam();
    auto s = FreshState();
    AddLabel(s, ":back", 100);
    AddLabel(s, ":far", 40108);
    AddLabel(s, ":ahead", 300);
    s.statementRest = std::string(c.token) + " )";
    EXPECT_EQ(ResolveLabel(s, c.base, c.width), c.rc);
    EXPECT_EQ(s.output, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, Resolve,
    ::testing::Values(ResolveCase{"Backward16", ":back", 108, 16, 0, Words({0xFFF8})},
                      ResolveCase{"Forward16", ":ahead", 100, 16, 0, Words({200})},
                      ResolveCase{"Forward32", ":far", 100, 32, 0, Words({40008, 0})},
                      ResolveCase{"OutOfRange16", ":far", 100, 16, kErrOutOfRange, {}},
                      ResolveCase{"NotFound", ":nowhere", 0, 16, kErrLabelNotFound, {}},
                      ResolveCase{"NotALabel", "back", 0, 16, kErrUnknownCommand, {}},
                      ResolveCase{"Direct", ":[8]", 500, 16, 0, Words({8})},
                      ResolveCase{"DirectNegative32", ":[-1]", 500, 32, 0, Words({0xFFFF, 0xFFFF})},
                      ResolveCase{"DirectOutOfRange16", ":[40000]", 0, 16, kErrOutOfRange, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each Fields rule's operands fill exactly the instruction the table sizes.
TEST(StatementTable, OperandsFillTheTableLength) {
    for (const auto& rule : AllStatements()) {
        if (rule.form != StatementForm::Fields) continue;
        std::uint32_t widths = 2;
        for (auto kind : rule.Operands()) widths += OperandWidth(kind);
        EXPECT_EQ(widths, FixedLength(rule)) << StatementKeyword(rule);
        EXPECT_FALSE(StatementKeyword(rule).empty());
        EXPECT_EQ(FindStatement(StatementKeyword(rule)), &rule);
    }
}

}  // namespace
}  // namespace quorvel::library::test
