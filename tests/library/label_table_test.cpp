// The label table: sorted insertion, duplicates, capacity and resolution.
#include <gtest/gtest.h>

#include <cstdio>

#include "library/assembler/label_table.hpp"
#include "library/assembler/statement_table.hpp"
#include "library/assembler/tokenizer.hpp"
#include "scripted_ui.hpp"
#include "model/instruction_set.hpp"
#include "pass_fixture.hpp"

namespace quorvel::library::test {
namespace {

// The state after a reset already holds one label, the sentinel " ", so a table with n added
// labels has n + 1 entries.
AssemblyState FreshState() {
    AssemblyState s;
    ResetAssemblyState(s);
    return s;
}

// Writes ":l" followed by six uppercase hex digits, so 10 becomes ":l00000A". Because the width is
// fixed, bytewise order matches numeric order.
std::string LabelName(int i) {
    char text[16];
    std::snprintf(text, sizeof text, ":l%06X", i);
    return text;
}

// Uses a strict comparison, so an equal neighbour (a duplicate) also counts as unsorted.
bool Sorted(const AssemblyState& s) {
    for (std::size_t i = 1; i < s.labels.size(); ++i)
        if (CompareLabelNames(s.labels[i - 1].name, s.labels[i].name) >= 0) return false;
    return true;
}

TEST(LabelTable, CompareIsUnsignedBytewise) {
    EXPECT_LT(CompareLabelNames(" ", ":a"), 0);  // the sentinel sorts first
    EXPECT_LT(CompareLabelNames(":a", ":ab"), 0);
    // Bytes compare as unsigned, so a byte with the high bit set sorts after ASCII rather than
    // before it.
    EXPECT_LT(CompareLabelNames(":z", "\xE9"), 0);  // 0xE9 is above every ASCII byte
    EXPECT_EQ(CompareLabelNames(":x", ":x"), 0);
}

TEST(LabelTable, OutOfOrderLabelsAreInsertedSorted) {
    auto s = FreshState();
    // AddLabel returns 0 on success. The names arrive out of order on purpose, to force insertions
    // in the middle and at the end.
    for (const char* name : {":m", ":c", ":x", ":a", ":\xE9", ":d"}) EXPECT_EQ(AddLabel(s, name, 1), 0);
    EXPECT_TRUE(Sorted(s));
    // Six added labels plus the sentinel make seven entries.
    EXPECT_EQ(s.labels.size(), 7u);
    EXPECT_EQ(s.labels[0].name, " ");
    ASSERT_NE(FindLabel(s, ":d"), nullptr);
    EXPECT_EQ(FindLabel(s, ":e"), nullptr);
    EXPECT_EQ(AddLabel(s, ":c", 2), kErrDuplicateLabel);
    EXPECT_EQ(AddLabel(s, ":\xE9", 2), kErrDuplicateLabel);
    // A rejected duplicate leaves the first label's offset, 1, unchanged.
    EXPECT_EQ(FindLabel(s, ":c")->offset, 1);
}

TEST(LabelTable, MoreThanCapacityIsRejectedWithoutOverrun) {
    auto s = FreshState();
    // These names rise in order, so each one is appended at the end until the table reaches
    // kLabelCapacity real labels.
    for (int i = 0; i < static_cast<int>(kLabelCapacity); ++i) ASSERT_EQ(AddLabel(s, LabelName(i), i), 0);
    EXPECT_EQ(AddLabel(s, LabelName(9000), 1), kErrTooManyLabels);
    // A name that would sort near the front is rejected just like one at the end, and the size
    // check below shows that nothing was written.
    EXPECT_EQ(AddLabel(s, ":a", 1), kErrTooManyLabels);
    EXPECT_EQ(s.labels.size(), kLabelCapacity + 1);
    // A duplicate in a full table still reports the duplicate error, not the capacity error.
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
    // Even names from 2 to 8188 arrive in ascending order, so all 4094 are appended.
    for (int i = 1; i <= 4094; ++i) ASSERT_EQ(AddLabel(s, LabelName(2 * i), 0), 0);
    EXPECT_TRUE(ui.messages.empty());  // appending never warns
    // LabelName(3) sorts between the entries for 2 and 4, so it must be inserted in the middle of
    // a table that is already 4094 labels long. That insertion raises exactly one box.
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
    // The offset the displacement is measured from.
    std::int32_t base;
    // The field width in bits, 16 or 32.
    int width;
    // 0 on success, otherwise the error code; on an error no bytes are written.
    int rc;
    std::vector<std::uint8_t> bytes;
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, GivesDisplacementOrCode) {
    const auto& c = GetParam();
    auto s = FreshState();
    // Offsets chosen so that, from base 100, :far lies 40008 ahead. That exceeds 32767, so it fits
    // only a 32-bit field.
    AddLabel(s, ":back", 100);
    AddLabel(s, ":far", 40108);
    AddLabel(s, ":ahead", 300);
    // ResolveLabel reads its token from the rest of the statement, so the token is placed there
    // followed by the statement's closing " )".
    const std::string rest = std::string(c.token) + " )";
    s.reading.statementRest = rest;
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
                      ResolveCase{"DirectOutOfRange16", ":[40000]", 0, 16, kErrOutOfRange, {}},
                      ResolveCase{"LargestForward16", ":[32767]", 0, 16, 0, Words({0x7FFF})},
                      ResolveCase{"FirstOutOfRange16", ":[32768]", 0, 16, kErrOutOfRange, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each field-by-field rule's operands fill exactly the instruction the table sizes.
TEST(StatementTable, OperandsFillTheTableLength) {
    for (const auto& rule : AllStatements()) {
        if (rule.kind != StatementKind::Instruction || !ReadsFieldByField(rule.form)) continue;
        // Starts at 2 for the instruction word that precedes the operands.
        std::uint32_t widths = 2;
        for (auto kind : rule.Operands()) widths += OperandWidth(kind);
        EXPECT_EQ(widths, FixedLength(rule)) << StatementKeyword(rule);
        EXPECT_FALSE(StatementKeyword(rule).empty());
        // Looking the keyword up must return this very rule, so no earlier rule shares its
        // keyword.
        EXPECT_EQ(FindStatement(StatementKeyword(rule)), &rule);
    }
}

// Every instruction row the dialect reads is the statement of its keyword,
// read by the row's operand form; the other rows' keywords write no code of
// theirs.
TEST(StatementTable, RowsAreReadByTheirForm) {
    for (const auto& row : AllInstructions()) {
        const StatementRule* rule = FindStatement(AssemblerKeyword(row.code));
        // Only rows whose form the assembler reads and that own their keyword must map to a
        // statement with the same code and form. For any other row, a statement under the same
        // keyword must emit a different code.
        if (FormIsAssembled(row.form) && row.ownsKeyword) {
            ASSERT_NE(rule, nullptr) << row.name;
            EXPECT_EQ(rule->code, row.code) << row.name;
            EXPECT_EQ(rule->form, row.form) << row.name;
        } else if (rule) {
            EXPECT_NE(rule->code, row.code) << row.name;
        }
    }
}

// The statements whose code, length or operands are not one instruction row
// read field by field, and the rows that have no statement.
TEST(StatementTable, ExceptionsToTheInstructionTable) {
    using O = Operand;
    struct Case {
        std::string_view keyword;
        // Rows marked 0xFFFF only check that FindStatement returns null for that keyword.
        std::uint16_t code;      // 0xFFFF: no such statement
        std::uint32_t length;    // FixedLength
        std::vector<O> operands; // Fields form only
        std::uint8_t parameters;
    } cases[] = {
        {"transparency(", 0x8F, 6, {O::Int, O::Zero16}, 1},
        {"low64k2var(", 0x4E, 6, {O::Var, O::Var}, 2},
        {"shadowposind(", 0x40, 4, {O::Var}, 1},
        {"ifhsize(", 0x6D, 8, {O::Label16, O::Int, O::Int}, 3},
        {"perspectivecall(", 0x32, 4, {O::Label16}, 1},
        {"refpt(", 0x77, 32, {}, 0},
        {"shadedcolor(", 0x14, 4, {}, 2},
        {"bitmap(", 0x18, 24, {}, 5},
        {"bgl", 0x76, 2, {}, 0},
        {"refpoint(", 0xFFFF, 0, {}, 0},
        {"crashocttree(", 0xFFFF, 0, {}, 0},
        {"copyvar(", 0xFFFF, 0, {}, 0},
    };
    for (const auto& c : cases) {
        const StatementRule* rule = FindStatement(c.keyword);
        if (c.code == 0xFFFF) {
            EXPECT_EQ(rule, nullptr) << c.keyword;
            continue;
        }
        ASSERT_NE(rule, nullptr) << c.keyword;
        EXPECT_EQ(rule->code, c.code) << c.keyword;
        EXPECT_EQ(FixedLength(*rule), c.length) << c.keyword;
        EXPECT_EQ(rule->parameters, c.parameters) << c.keyword;
        // Operand lists are compared only for forms that are read field by field, since the other
        // forms' rules hold no operand list to compare.
        if (ReadsFieldByField(rule->form)) {
            EXPECT_EQ(std::vector<O>(rule->Operands().begin(), rule->Operands().end()), c.operands) << c.keyword;
        }
    }
}

}  // namespace
}  // namespace quorvel::library::test
