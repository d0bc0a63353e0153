/*
 * These tests cover AssembleSource, which reads a CR LF listing and writes a preprocessed .ppf, an
 * AsmErr.log and a .bgl into the source's folder, and FilesForSource, which derives those names.
 * Each fixture test has its own scratch folder and a ScriptedUi, and reads the log back line by
 * line. The cases show that first-pass errors leave any older .bgl untouched and second-pass
 * errors keep it whole. Unwritable outputs fail with a logged reason, and a reused AssemblyState
 * carries nothing over from a failed call.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "asm_test_support.hpp"
#include "common/platform.hpp"
#include "common/platform_files.hpp"
#include "decimal_comma_locale.hpp"
#include "library/assembler/driver.hpp"
#include "scripted_ui.hpp"
#include "stray_files.hpp"

namespace quorvel::library {
namespace {

using asmtest::Exists;
using asmtest::Listing;
using asmtest::ReadBytes;
using asmtest::ReadLines;
using asmtest::ScratchFolder;
using Lines = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

// 20 code bytes: ten words.
const Lines kTwentyBytes{"  Dwd( 1 2 3 4 5 6 7 8 9 10 )"};

// Wraps code lines in a leading remark, "Area( R )" and "EndA".
Lines ModelListing(const Lines& code) {
    Lines l{"; listing", "Area( R )"};
    l.insert(l.end(), code.begin(), code.end());
    l.push_back("EndA");
    return l;
}

class Assemble : public ::testing::Test {
protected:
    ScratchFolder folder;
    ScriptedUi ui;
    // The default name has two full stops, so the outputs show the name being cut at the first:
    // "plane.bgl" and "plane.ppf".
    std::string Source(const Lines& lines, const std::string& name = "plane.v2.scx") {
        return folder.Write(name, Listing(lines));
    }
    // The log file sits in the source's folder under a fixed name.
    Lines Log() { return ReadLines(folder.File("AsmErr.log")); }
};

TEST_F(Assemble, MissingSourceTouchesNothing) {
    // A missing source returns false before any log or .ppf is created.
    EXPECT_FALSE(AssembleSource(folder.File("none.scx"), ui));
    EXPECT_FALSE(Exists(folder.File("AsmErr.log")));
    EXPECT_FALSE(Exists(folder.File("none.ppf")));
}

// The old log is replaced, not appended to. The .bgl is the length 20 as four little-endian bytes,
// the ten words, and two zero bytes, 26 bytes in all. The .ppf keeps the code in lower case
// without the remark or the Area line.
TEST_F(Assemble, CleanSourceWritesTwoLogLinesAndTheOutput) {
    std::string src = Source(ModelListing(kTwentyBytes));
    folder.Write("AsmErr.log", "old text\r\n");
    EXPECT_TRUE(AssembleSource(src, ui));
    EXPECT_EQ(Log(), (Lines{folder.File("plane.ppf") + " 1st Pass Complete", "Assembled OK"}));
    Bytes expected{20, 0, 0, 0};
    for (unsigned char w = 1; w <= 10; ++w) expected.insert(expected.end(), {w, 0});
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(ReadBytes(folder.File("plane.bgl")), expected);  // 26 bytes
    EXPECT_EQ(ReadLines(folder.File("plane.ppf")), (Lines{"dwd( 1 2 3 4 5 6 7 8 9 10 )", "enda"}));
    EXPECT_TRUE(ui.messages.empty());
}

// A name without a full stop leaves an empty stem, so the outputs are called just "bgl" and "ppf".
// With no Area line the output has no length prefix, and the missing header is logged while the
// call still succeeds.
TEST_F(Assemble, WithoutAreaTheOutputStartsWithTheCode) {
    std::string src = Source({"Dwd( 34 )"}, "model");
    EXPECT_TRUE(AssembleSource(src, ui));
    EXPECT_EQ(ReadBytes(folder.File("bgl")), (Bytes{0x22, 0}));
    EXPECT_TRUE(Exists(folder.File("ppf")));
    // The missing header is only a warning.
    EXPECT_EQ(Log().front(), "Error in Line 1 -   missing Heading( command ");
}

TEST_F(Assemble, RejectedStatementLine) {
    std::string src = Source({"Area( R )", "; dropped", "Nop", "Nop", "Nop", "Nop", "Nop", "Nop", "Bogus( 1 )", "EndA"});
    EXPECT_FALSE(AssembleSource(src, ui));
    EXPECT_EQ(Log(), (Lines{"Error in Line 7 -  bogus(   Unknown Command", "Assembly Failed on 1st Pass  1 error(s)"}));
    EXPECT_FALSE(Exists(folder.File("plane.bgl")));
}

// Logging stops after 100 errors: 100 error lines and a summary line, even though 150 statements
// are bad.
TEST_F(Assemble, ErrorLimitOfOneHundred) {
    Lines lines{"Area( R )"};
    for (int i = 0; i < 150; ++i) lines.push_back("Bogus( " + std::to_string(i) + " )");
    EXPECT_FALSE(AssembleSource(Source(lines), ui));
    Lines log = Log();
    ASSERT_EQ(log.size(), 101u);
    EXPECT_EQ(log[99], "Error in Line 100 -  bogus(   Unknown Command");
    EXPECT_EQ(log[100], "Assembly Failed on 1st Pass  100 error(s)");
}

TEST_F(Assemble, FailedFirstPassKeepsAnOlderOutput) {
    folder.Write("plane.bgl", "older");
    // The first pass fails, so the .bgl is never opened and "older" stays.
    EXPECT_FALSE(AssembleSource(Source({"Area( R )", "Bogus(", "EndA"}), ui));
    EXPECT_EQ(asmtest::ReadText(folder.File("plane.bgl")), "older");
}

// A failed assembly leaves the previous .bgl as it was, and so does a .bgl
// that may not be written: the assembly is refused, the file kept.
TEST_F(Assemble, FailedSecondPassKeepsAnOlderOutput) {
    folder.Write("plane.bgl", "older");
    // A call to an undefined label passes the first pass and fails only in the second. The log
    // then has "1st Pass Complete" before the error, and a summary without "on 1st Pass".
    std::string src = Source(ModelListing({"  Call( :Nowhere )"}));
    EXPECT_FALSE(AssembleSource(src, ui));
    Lines log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], folder.File("plane.ppf") + " 1st Pass Complete");
    EXPECT_EQ(log[1], "Error in Line 1 -  call(   Label not found");
    EXPECT_EQ(log[2], "Assembly Failed   1 error(s)");
    EXPECT_EQ(asmtest::ReadText(folder.File("plane.bgl")), "older");
}

TEST_F(Assemble, ReadOnlyOutputIsRefusedAndKept) {
    folder.Write("plane.bgl", "older");
    std::filesystem::permissions(folder.File("plane.bgl"), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
    // The write is refused before assembly output is produced. The log's second line names the
    // file and gives the system's permission-denied text.
    EXPECT_FALSE(AssembleSource(Source(ModelListing({"  Return"})), ui));
    Lines log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "Error - the output file " + folder.File("plane.bgl") + " cannot be written (" +
                          PermissionDeniedText() + ")");
    EXPECT_EQ(asmtest::ReadText(folder.File("plane.bgl")), "older");
    std::filesystem::permissions(folder.File("plane.bgl"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// Output larger than the piece the second pass hands to the file at a time:
// the .bgl holds every piece in order, and a pass that fails after pieces
// were written leaves the previous .bgl whole and no temporary file.
TEST_F(Assemble, LargeOutputIsWrittenWholeOrNotAtAll) {
    // 20,000 statements of eight words are 16 bytes each, so the .bgl is 4 + 320,000 + 2 bytes.
    // Each sample checks the statement's first word and the low byte of its last word, 7, at
    // offset 14.
    Lines code;
    for (int i = 0; i < 20000; ++i) code.push_back("  Dwd( " + std::to_string(i % 65536) + " 1 2 3 4 5 6 7 )");
    std::string src = Source(ModelListing(code));
    ASSERT_TRUE(AssembleSource(src, ui));
    Bytes bgl = ReadBytes(folder.File("plane.bgl"));
    ASSERT_EQ(bgl.size(), 4u + 20000u * 16u + 2u);
    for (int i : {0, 1, 16383, 16384, 19999}) {
        std::size_t at = 4u + 16u * static_cast<std::size_t>(i);
        EXPECT_EQ(bgl[at] | (bgl[at + 1] << 8), i % 65536) << i;
        EXPECT_EQ(bgl[at + 14], 7) << i;
    }

    // The undefined call fails the second pass after earlier output has been produced. The .bgl
    // must still match byte for byte, and no temporary file may remain in the folder.
    code.push_back("  Call( :Nowhere )");
    src = Source(ModelListing(code));
    EXPECT_FALSE(AssembleSource(src, ui));
    EXPECT_EQ(ReadBytes(folder.File("plane.bgl")), bgl);
    EXPECT_TRUE(testkit::TemporaryFilesIn(FolderOf(folder.File("plane.bgl"))).empty());
}

// A source with the name of a file the call writes is refused and kept.
TEST_F(Assemble, SourceNamedLikeAnOutputIsKept) {
    // Each case names the source after one of the three outputs. The call must fail without
    // overwriting the source, and send exactly two lines to the callback.
    for (const char* name : {"plane.bgl", "plane.ppf", "AsmErr.log"}) {
        std::string text = Listing(ModelListing(kTwentyBytes));
        std::string src = folder.Write(name, text);
        AssemblyState state;
        Lines told;
        EXPECT_FALSE(AssembleSource(src, ui, state, [&](std::string_view line) { told.emplace_back(line); })) << name;
        EXPECT_EQ(asmtest::ReadText(src), text) << name;
        ASSERT_EQ(told.size(), 2u) << name;
        EXPECT_EQ(told[0], "Error - the source file " + src + " has the name of a file the assembler writes");
        EXPECT_EQ(told[1], "Assembly Failed on 1st Pass  1 error(s)");
        // When the source is named AsmErr.log, the file on disk is still the listing, so the log
        // is compared only in the other cases.
        if (std::string(name) != "AsmErr.log") {
            EXPECT_EQ(Log(), told) << name;
        }
        std::filesystem::remove(src);
    }
}

TEST_F(Assemble, PreprocessorErrorsFailTheAssembly) {
    // A macro file that does not exist counts as one first-pass error.
    std::string src = Source(ModelListing({"  Macro( \"absent.scm\" )", "  Return"}));
    EXPECT_FALSE(AssembleSource(src, ui));
    Lines log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Assembly Failed on 1st Pass  1 error(s)");
}

TEST_F(Assemble, ACallAfterAFailedCallStartsAfresh) {
    // The same AssemblyState is passed to both calls, so any error count or label left from the
    // first call would break the second.
    AssemblyState state;
    std::string bad = Source(ModelListing({":L1", "  Bogus( 1 )", "  Jump( :L1 )"}), "bad.scx");
    EXPECT_FALSE(AssembleSource(bad, ui, state));
    EXPECT_EQ(state.errorCount, 1);
    // Same labels, same state record: nothing of the first call may remain.
    std::string good = Source(ModelListing({":L1", "  Jump( :L1 )"}), "good.scx");
    EXPECT_TRUE(AssembleSource(good, ui, state));
    EXPECT_EQ(state.errorCount, 0);
    EXPECT_EQ(Log(), (Lines{folder.File("good.ppf") + " 1st Pass Complete", "Assembled OK"}));
    EXPECT_EQ(ReadBytes(folder.File("good.bgl")), (Bytes{4, 0, 0, 0, 0x0D, 0, 0, 0, 0, 0}));
}

TEST_F(Assemble, LineNumbersCountContinuationLinesOfThePreprocessedFile) {
    std::string src = Source({"Area( R )", "", "  Points( 0 1 2 3", "  ; remark", "    4 5 6 )", "  Bogus"});
    EXPECT_FALSE(AssembleSource(src, ui));
    EXPECT_EQ(Log().front(), "Error in Line 3 -  bogus   Unknown Command");
}

TEST_F(Assemble, ClosingQuotesOmittedCountsAsAnError) {
    // The quote's own line, then the statement, which took the next line
    // ("enda") looking for its end.
    std::string src = Source(ModelListing({"  Dwd( 1 ) ", "  Bitmap( \"gear 0 0 0 0 )"}));
    // An unclosed quote is one error on its own line. The statement then reads on into "enda" and
    // fails again on the next line, for two errors.
    EXPECT_FALSE(AssembleSource(src, ui));
    EXPECT_EQ(Log(), (Lines{"Error in Line 2 -  bitmap( \"gear 0 0 0 0 )  Closing quotes omitted",
                            "Error in Line 3 -  bitmap(   \")\" expected - ? invalid no of parameters",
                            "Assembly Failed on 1st Pass  2 error(s)"}));
}

TEST_F(Assemble, DecimalCommaLocaleReadsPoints) {
    QUORVEL_USE_DECIMAL_COMMA_LOCALE();
    std::string src = Source(ModelListing({"  Dr4( 1.5 -0.25 )"}));
    // The locale is reset before any assertion, so a failing check cannot leave the comma locale
    // in force for later tests.
    bool ok = AssembleSource(src, ui);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(ok);
    Bytes bytes = ReadBytes(folder.File("plane.bgl"));
    // Two 4-byte floats follow the 4-byte length, and the two-byte end follows them.
    ASSERT_EQ(bytes.size(), 4u + 8u + 2u);
    float a, b;
    std::memcpy(&a, bytes.data() + 4, 4);
    std::memcpy(&b, bytes.data() + 8, 4);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, -0.25f);
}

// A file that cannot be written fails the call with a line saying so, and
// leaves no output behind.
TEST_F(Assemble, UnwritableFilesFailTheCall) {
    std::string src = Source(ModelListing({"  Return"}));
    // A folder at the .ppf path means it cannot be opened as a file. The same trick is then used
    // for the .bgl and for the log.
    std::filesystem::create_directories(std::filesystem::path(folder.File("plane.ppf")) / "x");
    EXPECT_FALSE(AssembleSource(src, ui));
    // The line gives the system's reason after the name.
    auto startsWith = [](const std::string& s, const std::string& lead) { return s.rfind(lead, 0) == 0; };
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_TRUE(startsWith(Log()[0], "Error - the preprocessed file " + folder.File("plane.ppf") +
                                         " cannot be written (")) << Log()[0];
    EXPECT_EQ(Log()[1], "Assembly Failed on 1st Pass  1 error(s)");
    std::filesystem::remove_all(folder.File("plane.ppf"));

    std::filesystem::create_directories(std::filesystem::path(folder.File("plane.bgl")) / "x");
    EXPECT_FALSE(AssembleSource(src, ui));
    EXPECT_EQ(Log().back(), "Assembly Failed   1 error(s)");
    EXPECT_TRUE(startsWith(Log()[1], "Error - the output file " + folder.File("plane.bgl") + " cannot be written ("))
        << Log()[1];
    std::filesystem::remove_all(folder.File("plane.bgl"));

    std::filesystem::remove(folder.File("AsmErr.log"));
    std::filesystem::create_directories(std::filesystem::path(folder.File("AsmErr.log")) / "x");
    // A fresh ScriptedUi makes sure only the message from this call is counted.
    ui = ScriptedUi();
    EXPECT_FALSE(AssembleSource(src, ui));
    EXPECT_FALSE(Exists(folder.File("plane.bgl")));
    // With no log to tell it, the caller is told.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages[0].path, folder.File("AsmErr.log"));
    EXPECT_FALSE(ui.messages[0].reason.empty());
}

// Names are cut at the first full stop of the file name. The folder keeps its trailing separator,
// and a bare file name gets "." as its folder. The log is always the folder plus AsmErr.log.
TEST(AssemblyFiles, NamesCutAtTheFirstFullStop) {
    const std::string sep(1, PathSeparator());
    struct Case {
        std::string source, folder, ppf, bgl;
    } cases[] = {
        {sep + "d" + sep + "plane.v2.scx", sep + "d" + sep, sep + "d" + sep + "plane.ppf", sep + "d" + sep + "plane.bgl"},
        {sep + "d" + sep + "model", sep + "d" + sep, sep + "d" + sep + "ppf", sep + "d" + sep + "bgl"},
        {"plane.scx", "." + sep, "." + sep + "plane.ppf", "." + sep + "plane.bgl"},
    };
    for (const auto& c : cases) {
        AssemblyFiles f = FilesForSource(c.source);
        EXPECT_EQ(f.folder, c.folder);
        EXPECT_EQ(f.preprocessed, c.ppf);
        EXPECT_EQ(f.output, c.bgl);
        EXPECT_EQ(f.log, c.folder + "AsmErr.log");
    }
}

}  // namespace
}  // namespace quorvel::library
