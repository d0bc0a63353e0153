/*
 * Tests the preprocessor, which turns a listing into the lowercase lines the passes read.
 * PreprocessSource resets a state, preprocesses the listing against a scratch folder that holds
 * any macro files, then splits the text into lines. The tests cover several behaviours. Comments,
 * blank lines, area and menu lines are dropped. Hex operands are rewritten, and reference points
 * are rewritten as RefPt. Macros are expanded with "@" numbering and "%n" parameters. The limits
 * of 30 invocations and 10 errors are enforced. Each error appears in the log as a fixed-form
 * line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_test_support.hpp"
#include "library/assembler/SbmPreProc.hpp"

namespace quorvel::library {
namespace {

using asmtest::Listing;
using asmtest::ScratchFolder;
using Lines = std::vector<std::string>;

// The preprocessed file's lines.
struct Preprocessed {
    Lines lines;
};

struct Run {
    AssemblyState state;
    Preprocessed result;
};

// Each output line ends in CR LF, and splitting at each one gives the lines without their
// terminators.
Run PreprocessSource(const ScratchFolder& folder, const Lines& source) {
    Run r;
    ResetAssemblyState(r.state);
    const std::string text = PreprocessText(r.state, folder.Folder(), Listing(source)).text;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        r.result.lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return r;
}

TEST(Preprocess, ModelListingHeader) {
    ScratchFolder f;
    auto r = PreprocessSource(f, {"; header comment", "", "Set( Buffer 40000 )", "Area( R )", "  Points( 0",
                                "  ; inside", "    1 2 3", "  )", ":L00012", "  Return", "EndA"});
    EXPECT_TRUE(r.state.lengthPrefix);
    EXPECT_TRUE(r.state.log.empty());
    EXPECT_EQ(r.result.lines, (Lines{";set( buffer 40000 )", "points( 0", "1 2 3", ")", ":l00012", "return", "enda"}));
    // All 11 source lines are counted, including those that produced no output.
    EXPECT_EQ(r.state.reading.lineNumber, 11);
    EXPECT_EQ(r.state.errorCount, 0);
}

TEST(Preprocess, HeaderOrderWarningsDoNotCount) {
    ScratchFolder f;
    auto r = PreprocessSource(f, {"Points( 0 1 2 3 )", "EndA", "Header( 1 n1 n0 e0 e1 )", "Area( 5 n1 e1 2 )",
                                "LatRange( n1 n2 )"});
    // The ordering messages are logged but leave errorCount at 0, and all five statements are
    // still written out.
    EXPECT_EQ(r.state.log, (Lines{"Error in Line 1 -   missing Heading( command ",
                                  "Error in Line 2 -   missing Heading( command ",
                                  "Error in Line 4 -   Area( command error",
                                  "Error in Line 5 -   LatRange( command error"}));
    EXPECT_EQ(r.state.errorCount, 0);
    EXPECT_EQ(r.result.lines.size(), 5u);
    EXPECT_EQ(r.result.lines[3], "area( 5 n1 e1 2 )");

    // With a header present, the message instead names whichever required statement, latrange or
    // area, has not yet appeared when a later statement arrives.
    auto ordered = PreprocessSource(f, {"Header( 1 n1 n0 e0 e1 )", "Dot( 1 2 3 )", "LatRange( n1 n2 )", "Bgl",
                                      "Area( 5 n1 e1 2 )", "Dot( 1 2 3 )"});
    EXPECT_EQ(ordered.state.log, (Lines{"Error in Line 2 -   missing LatRange( command ",
                                        "Error in Line 4 -   missing Area( command "}));
}

TEST(Preprocess, RewritesHexadecimalOperands) {
    ScratchFolder f;
    struct Case {
        std::string source, written;
    } cases[] = {
        {"Light( p 1 0.0 0.0 0.0 100 0.5 0.5 ff 80 40 20 0 90 )",
         "light( p 1 0.0 0.0 0.0 100 0.5 0.5 0xff 80 40 20 0 90 ) "},
        {"LoadBitmap( 0 l1 ff 10 20 30 \"Gear.BMP\" )", "loadbitmap( 0 l1 0xff 10 20 30 \"Gear.BMP\" ) "},
        {"RGBSColor( F0 10 20 30 )", "rgbscolor( 0xf0 10 20 30 ) "},
        {"BGLVersion( 0200 )", "bglversion( 0x0200 )"},
        // A short statement ends at its ")" instead of taking the next line.
        {"Light( p 1 )", "light( p 1 ) "},
    };
    for (const auto& c : cases) {
        // "Area( R )" produces no line, so each case yields just the rewritten statement and
        // "return".
        auto r = PreprocessSource(f, {"Area( R )", c.source, "Return"});
        // Each rewritten statement keeps its own line and does not swallow "return".
        ASSERT_EQ(r.result.lines.size(), 2u) << c.source;
        EXPECT_EQ(r.result.lines[0], c.written);
        EXPECT_EQ(r.result.lines[1], "return");
    }
}

TEST(Preprocess, StatementsWithoutParenthesesEndOnTheirLine) {
    // Copying on to the next ")" would take the following statement past
    // its own rewrite (0800 would then be read as decimal).
    ScratchFolder f;
    for (const char* word : {"StartSurface", "EndSurface", "EndVersion", "Inst_7D"}) {
        auto r = PreprocessSource(f, {"Area( R )", std::string("    ") + word, "    BGLVersion( 0800 )",
                                    "    LoadBitMap( 0 LH 7F 38 79 218 \"a.bmp\" )", "EndA"});
        // "Area( R )" produces nothing, so the four remaining lines each come out as their own
        // line.
        ASSERT_EQ(r.result.lines.size(), 4u) << word;
        EXPECT_EQ(r.result.lines[1], "bglversion( 0x0800 )") << word;
        EXPECT_EQ(r.result.lines[2], "loadbitmap( 0 lh 0x7f 38 79 218 \"a.bmp\" ) ") << word;
    }
    // A statement whose "(" stands apart still runs on to its ")".
    auto r = PreprocessSource(f, {"Area( R )", "  Dwx (", "  0001 )", "EndA"});
    // The statement runs on to the next line's ")". Here "0001" is not rewritten with "0x", unlike
    // the bglversion operand above.
    EXPECT_EQ(r.result.lines, (Lines{"dwx (", "0001 )", "enda"}));
}

TEST(Preprocess, TextureListEntriesGainThePrefix) {
    ScratchFolder f;
    auto r = PreprocessSource(f, {"Area( R )", "    TextureList( 0        ;2 entries", "     5 FF 10 20 30 0 1.000000 \"Tex.BMP\"",
                                "", "     1 0A 1 2 3 0 0.500000 \"b.bmp\"", "    )", "Return"});
    // The blank line inside the list is dropped, and the second field of each entry gains the "0x"
    // prefix.
    EXPECT_EQ(r.result.lines, (Lines{"texturelist( 0        ;2 entries", "5 0xff 10 20 30 0 1.000000 \"Tex.BMP\"",
                                     "1 0x0a 1 2 3 0 0.500000 \"b.bmp\"", ")", "return"}));
}

TEST(Preprocess, ReferencePoints) {
    ScratchFolder f;
    struct Case {
        std::string source, written;
        int errors;
    } cases[] = {
        {"RefPoint( nsi :L1  0x4c  v1= 5  v2= 6 )", "RefPt( nsi :l1 5 6 0x4c )", 0},
        {"RefPoint( 2 :L1 1.5 n47 w122 x 10 y 20 z 30 )", "RefPt( abs :l1 10 20 1.5 n47 w122 30 )", 0},
        {"RefPoint( 7 :L1 1.5 n47 w122 x 10 y 20 )", "RefPt( agl :l1 10 20 1.5 n47 w122 )", 0},
        {"RefPoint( 3 :L1 n47 w122 x 10 )", "RefPt( ns :l1 10 0 n47 w122 0 )", 0},
        {"RefPoint( nsi :L1 0x4c v1= 5 v2= 6 extra )", "RefPt( nsi :l1 5 6 0x4c )", 1},
    };
    for (const auto& c : cases) {
        auto r = PreprocessSource(f, {"Area( R )", c.source});
        ASSERT_EQ(r.result.lines.size(), 1u) << c.source;
        EXPECT_EQ(r.result.lines[0], c.written);
        EXPECT_EQ(r.state.errorCount, c.errors) << c.source;
    }
    // An unrecognised form writes no line at all and logs the statement in lowercase.
    auto bad = PreprocessSource(f, {"Area( R )", "RefPoint( 5 :L1 1 2 3 )"});
    EXPECT_TRUE(bad.result.lines.empty());
    EXPECT_EQ(bad.state.errorCount, 1);
    EXPECT_EQ(bad.state.log, (Lines{"Error in Line 2 - Macro(0) - refpoint( 5 :l1 1 2 3 ) - "}));
}

TEST(Preprocess, MacrosExpandWithNumbersAndParameters) {
    ScratchFolder f;
    // The macro file has five lines. The first is a comment, which produces no output but is still
    // counted in the line number.
    f.Write("Part.scm", Listing({"; macro", ":Loop@", "  Jump( :Loop@ )", "  SetVar( %1 %2 %1 )",
                                 "  Dwd( %10 %3 )"}));
    auto r = PreprocessSource(f, {"Area( R )", "Macro( \"Part.scm\" 10 20 )",
                                "Macro( \"Part.scm\" 30 40 3 4 5 6 7 8 9 ten )", "Return"});
    EXPECT_EQ(r.state.log, Lines{});
    // "@" becomes the invocation number, 1 and then 2. Each %n is replaced once, at its first
    // occurrence, so the second %1 in setvar stays as it is. The first call has only two
    // parameters, so %10 and %3 become empty. The second call's tenth parameter is "ten", which is
    // matched as %10 before %1 gets a chance.
    EXPECT_EQ(r.result.lines, (Lines{":loop1", "jump( :loop1 )", "setvar( 10 20 %1 )", "dwd(   )",
                                     ":loop2", "jump( :loop2 )", "setvar( 30 40 %1 )", "dwd( ten 3 )", "return"}));
    // Four source lines plus five macro lines for each of the two expansions.
    EXPECT_EQ(r.state.reading.lineNumber, 4 + 2 * 5);
}

TEST(Preprocess, NestedMacrosCountInvocationsAcrossTheRun) {
    ScratchFolder f;
    f.Write("inner.scm", Listing({":In@"}));
    f.Write("outer.scm", Listing({":Out@", "Macro( \"inner.scm\" )"}));
    auto r = PreprocessSource(f, {"Macro( \"outer.scm\" )", "Macro( \"inner.scm\" )"});
    // Invocations are numbered across the whole run, nested ones included. The outer call is 1,
    // its inner call is 2, and the top-level inner call is 3.
    EXPECT_EQ(r.result.lines, (Lines{":out1", ":in2", ":in3"}));
}

TEST(Preprocess, TheThirtyFirstInvocationFailsLoudly) {
    ScratchFolder f;
    f.Write("m.scm", Listing({"Nop"}));
    Lines source{"Area( R )"};
    for (int i = 0; i < 31; ++i) source.push_back("Macro( \"m.scm\" )");
    source.push_back("Return");
    auto r = PreprocessSource(f, source);
    EXPECT_EQ(r.state.errorCount, 1);
    ASSERT_EQ(r.state.log.size(), 1u);
    EXPECT_EQ(r.state.log[0], "Error in Line 62 - Macro(0) - macro( \"m.scm\" ) - Too many macro invocations (at most 30)");
    EXPECT_EQ(r.result.lines.size(), 31u);  // 30 expansions and the return
    EXPECT_EQ(r.result.lines.back(), "return");
}

// The dialect was written on a file system that ignores case: a macro file
// is found whatever the case its name is written in (an unquoted name
// reaches the preprocessor in lower case).
TEST(Preprocess, MacroFilesAreFoundWhateverTheirCase) {
    ScratchFolder f;
    f.Write("Gear.API", Listing({"Nop"}));
    // The unquoted name arrives lowercased, and the quoted name is in mixed case; both must find
    // "Gear.API".
    auto r = PreprocessSource(f, {"Macro( Gear.api )", "Macro( \"GEAR.api\" )", "Return"});
    EXPECT_EQ(r.state.log, Lines{});
    EXPECT_EQ(r.result.lines, (Lines{"nop", "nop", "return"}));
}

TEST(Preprocess, MissingMacroFileIsAnError) {
    ScratchFolder f;
    auto r = PreprocessSource(f, {"Area( R )", "Macro( \"nothere.scm\" 1 )", "Return"});
    EXPECT_EQ(r.state.errorCount, 1);
    ASSERT_EQ(r.state.log.size(), 1u);
    EXPECT_EQ(r.state.log[0], "Error in Line 2 - Macro(0) - macro( \"nothere.scm\" 1 ) - Macro file not found: " +
                                  f.File("nothere.scm"));
    // The failed invocation writes nothing, but the lines after it are still processed.
    EXPECT_EQ(r.result.lines, Lines{"return"});
}

TEST(Preprocess, StopsAfterItsTenthError) {
    ScratchFolder f;
    Lines source{"Area( R )"};
    for (int i = 0; i < 15; ++i) source.push_back("RefPoint( 9 :l1 )");
    source.push_back("Return");
    auto r = PreprocessSource(f, source);
    EXPECT_EQ(r.state.errorCount, 10);
    EXPECT_EQ(r.state.log.size(), 10u);
    // Processing stops at the tenth error, so the remaining bad lines are neither logged nor
    // counted, and "return" is never written.
    EXPECT_TRUE(r.result.lines.empty());
}

TEST(Preprocess, UnclosedQuoteCountsAnError) {
    ScratchFolder f;
    auto r = PreprocessSource(f, {"Area( R )", "Macro( \"m.scm 1 )"});
    EXPECT_GE(r.state.errorCount, 1);
    EXPECT_EQ(r.state.log[0], "Error in Line 2 -  macro( \"m.scm 1 )  Closing quotes omitted");
}

TEST(Preprocess, DropsMenuLinesAndKeepsWhatIsBetween) {
    ScratchFolder f;
    auto r = PreprocessSource(f, {"Area( R )", "MIf( 1 )", "Nop", "MElse", "Return", "MIfEnd", "Menu( x )"});
    // MIf, MElse, MIfEnd and Menu lines are dropped, while the lines of both branches are kept.
    EXPECT_EQ(r.result.lines, (Lines{"nop", "return"}));
}

TEST(SubstituteParameters, TenthIsNotFirst) {
    AssemblyState s;
    ResetAssemblyState(s);
    // Rows are indexed by invocation number and columns by parameter number.
    auto& row = s.macroParameters[1];
    row[1] = "A";
    row[10] = "J";
    // %10 is matched before %1, so it is not read as %1 followed by "0". Only the first %1 is
    // replaced.
    EXPECT_EQ(SubstituteParameters(s, 1, "%10 %1 %1"), "J A %1");
    // Row 0 holds no parameters, so %1 becomes empty, which leaves two spaces between x and y.
    EXPECT_EQ(SubstituteParameters(s, 0, "x %1 y"), "x  y");
}

}  // namespace
}  // namespace quorvel::library
