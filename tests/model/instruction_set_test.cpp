/*
 * Checks the instruction-set lookups against fixed codes: the keyword text each code is listed
 * with, which codes the main and entry walks accept, how an instruction's length is read from its
 * count or length fields, which codes the checker's older set holds, the assembler keywords, and
 * the lengths of inline data tables by row count. Each test feeds literal codes or byte strings
 * and compares the result with expected values, with no state shared between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/instruction_set.hpp"

namespace quorvel {
namespace {

// Codes with no listing text give an empty string, as 0xC0 and 0x67 show, and two codes (0x14 and
// 0x50) share one text.
TEST(KeywordText, SpecialEntries) {
    EXPECT_EQ(KeywordText(200).size(), 69u);
    EXPECT_EQ(KeywordText(200).substr(0, 5), ";*~*~");
    EXPECT_EQ(KeywordText(0), ";   Interpolation Data Table");
    EXPECT_EQ(KeywordText(1), ";   Translation Data Table");
    EXPECT_EQ(KeywordText(3), ";   Rotation Data Table");
    EXPECT_EQ(KeywordText(0x14), "    ShadedColor( ");
    EXPECT_EQ(KeywordText(0x50), "    ShadedColor( ");
    EXPECT_EQ(KeywordText(0x3A), "    RefPoint( nsi :");
    EXPECT_EQ(KeywordText(0x0D), "    Jump( :L");
    EXPECT_EQ(KeywordText(0x88), "    Jump32( :");
    EXPECT_EQ(KeywordText(0xC0), "");
    EXPECT_EQ(KeywordText(0x67), "");
}

// A code can be walked in one set and not the other: 0x8E only in the entry code, and 0x33, 0xB5
// and 0x96 only in the main code.
TEST(IsWalkedCode, MainAndEntrySets) {
    struct Case {
        std::uint16_t code;
        bool main, entry;
    } cases[] = {
        {0x4F, false, false}, {0x6B, false, false}, {0x8E, false, true}, {0x0D, true, true},
        {0x33, true, false},  {0xB5, true, false},  {0x9E, true, true},  {0x00, true, true},
        {0x02, true, true},   {0xC0, false, false}, {0x96, true, false}, {0x67, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWalkedCode(c.code, false), c.main) << std::hex << c.code;
        EXPECT_EQ(IsWalkedCode(c.code, true), c.entry) << std::hex << c.code;
    }
}

// Fields are little-endian words read from the code word on. For example, Points with n = 3 at +4
// gives 6 + 3 * 6 = 24, and Poly with n = 4 at +2 gives 14 + 4 * 2 = 22. A missing count, a zero
// or negative length word, or a code the walk does not take gives no length.
TEST(InstructionLength, RulesFromTheTable) {
    struct Case {
        std::uint16_t code;
        std::vector<std::uint8_t> bytes;  // from the code word on
        std::optional<std::uint32_t> length;
    } cases[] = {
        {0x0D, {0x0D, 0, 4, 0}, 4},
        {0x46, {0x46, 0}, 22},
        {0xAF, {0xAF, 0}, 50},
        {0xB2, {0xB2, 0}, 44},
        {0x1A, {0x1A, 0, 0, 0, 3, 0}, 6 + 18},          // Points, n at +4
        {0x29, {0x29, 0, 0, 0, 2, 0}, 6 + 24},          // VecPoints
        {0x3E, {0x3E, 0, 4, 0}, 14 + 8},                 // Poly, n at +2
        {0x1D, {0x1D, 0, 3, 0}, 16 + 6},                 // VecPoly
        {0x20, {0x20, 0, 3, 0}, 14 + 18},                // TexPoly
        {0x60, {0x60, 0, 3, 0}, 16 + 18},                // TexVecPoly
        {0xB5, {0xB5, 0, 2, 0}, 8 + 64},                 // VertexList
        {0xB6, {0xB6, 0, 1, 0}, 8 + 68},
        {0xB7, {0xB7, 0, 1, 0}, 8 + 80},
        {0xB9, {0xB9, 0, 0, 0, 0, 0, 6, 0}, 8 + 12},     // DrawTriList, m at +6
        {0x43, {0x43, 0, 20, 0}, 20},                    // LoadBitMap, length at +2
        {0xB0, {0xB0, 0, 0x40, 0}, 0x40},                // CrashOctTree
        {0xB0, {0xB0, 0, 0xF0, 0xFF}, std::nullopt},     // negative length
        {0x43, {0x43, 0, 0, 0}, std::nullopt},           // a zero length
        {0x1A, {0x1A, 0, 0, 0}, std::nullopt},           // count missing
        {0x4F, {0x4F, 0}, std::nullopt},                 // named, not walked
        {0xC1, {0xC1, 0}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(InstructionLength(c.code, c.bytes), c.length) << std::hex << c.code;
}

// The checker's set includes 0x67, which IsWalkedCode rejects in both walks, and excludes 0x96,
// 0x9E and 0xB5, which the main walk takes.
TEST(InstructionTable, CheckerWalksTheOlderSet) {
    for (std::uint16_t code : {0x30, 0x33, 0x60, 0x67, 0x8E, 0x9F, 0xAD, 0xB3})
        EXPECT_TRUE(IsCheckerCode(code)) << std::hex << code;
    for (std::uint16_t code : {0x96, 0x9E, 0xB0, 0xB5, 0xB9, 0xBC, 0x4F})
        EXPECT_FALSE(IsCheckerCode(code)) << std::hex << code;
}

// As 0x0D and 0x3A show, the keyword is the listing text's prefix up to its opening parenthesis,
// lowercased and without leading spaces. A code without a parenthesis, such as 0x22, gives the
// bare word.
TEST(AssemblerKeyword, DerivedFromThePrefix) {
    EXPECT_EQ(AssemblerKeyword(0x0D), "jump(");
    EXPECT_EQ(AssemblerKeyword(0x22), "return");
    EXPECT_EQ(AssemblerKeyword(0xAF), "transform_mat(");
    EXPECT_EQ(AssemblerKeyword(0x3A), "refpoint(");
}

// Lengths of the inline tables by their row counts, as the assembler writes
// them and the listing reads them.
TEST(DataTables, LengthsByRows) {
    // Interpolation tables grow by 4 bytes a row, so 0 rows give 14 and 3 rows give 14 + 3 * 4 =
    // 26.
    struct Case {
        DataTableKind kind;
        std::uint32_t rows, length;
    } cases[] = {
        {DataTableKind::Interpolation, 0, 14}, {DataTableKind::Interpolation, 3, 26},
        {DataTableKind::Translation, 2, 104},  {DataTableKind::Rotation, 2, 112},
    };
    for (const auto& c : cases) EXPECT_EQ(DataTableRowsLength(c.kind, c.rows), c.length) << c.rows;
}

}  // namespace
}  // namespace quorvel
