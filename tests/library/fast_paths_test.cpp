// The assembler's fast paths must give exactly what the plain ones give:
// word-at-a-time scans against byte loops, direct number conversions against
// the parsers (and from_chars), the line reader over a text against
// SplitLines, and the preprocessor's "already normalised" marks against
// normalising again.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "asm_test_support.hpp"
#include "common/file_io.hpp"
#include "library/assembler/SbmPreProc.hpp"
#include "library/assembler/text_scan.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {
namespace {

// Reference scan: steps byte by byte and returns t.size(), not npos, when no byte matches, so the
// fast scans are held to the same end value.
std::size_t PlainFind(std::string_view t, std::size_t from, bool (*hit)(char)) {
    while (from < t.size() && !hit(t[from])) ++from;
    return from;
}

// Only ASCII A to Z are lowered and tab becomes space; every other byte, those above 0x7F
// included, passes through unchanged.
char PlainNormalised(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c == '\t' ? ' ' : c;
}

// Texts of every length up to 40 around each interesting byte value at each
// position, on a background of ordinary text.
std::vector<std::string> ProbeTexts() {
    // Neighbours of the letter range ('@', '[', '`'), control bytes, quote, bracket and bytes from
    // 0x80 up test both the byte compares and the handling of negative char values.
    const char special[] = {'\r', '\n', ' ', '\t', '"', '@', '%', ')', 'A', 'Z', '[', '`', 'a',
                            '\0', '\x01', '!', '\x7f', '\x80', '\xC1', '\xDA', '\xFF', '\x09', '\x20', '\x21'};
    std::vector<std::string> texts;
    // Puts each special byte at every offset of every length from 0 to 40, plus each length of
    // plain background text alone.
    for (std::size_t len = 0; len <= 40; ++len) {
        std::string base(len, 'k');
        texts.push_back(base);
        for (std::size_t at = 0; at < len; ++at) {
            for (char c : special) {
                std::string t = base;
                t[at] = c;
                texts.push_back(t);
            }
        }
    }
    // A fixed seed makes the 3000 random texts, each up to 47 bytes, the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t(rng() % 48, ' ');
        for (char& c : t) c = special[rng() % sizeof special];
        texts.push_back(t);
    }
    return texts;
}

TEST(WordScans, AgreeWithByteLoops) {
    for (const auto& t : ProbeTexts()) {
        // from runs up to t.size() inclusive, so a scan starting at the end must return the end.
        for (std::size_t from = 0; from <= t.size(); ++from) {
            ASSERT_EQ(FindLineEnd(t, from), PlainFind(t, from, [](char c) { return c == '\r' || c == '\n'; }))
                << from << " in [" << t << "]";
            ASSERT_EQ(FindByte(t, ' ', from), PlainFind(t, from, [](char c) { return c == ' '; })) << t;
            ASSERT_EQ(FindByte(t, '"', from), PlainFind(t, from, [](char c) { return c == '"'; })) << t;
        }
        // MarkBytes reports only whether each of the three bytes occurs anywhere in the text.
        ByteMarks m = MarkBytes(t, '@', '%', ')');
        EXPECT_EQ(m.first, t.find('@') != std::string::npos) << t;
        EXPECT_EQ(m.second, t.find('%') != std::string::npos) << t;
        EXPECT_EQ(m.third, t.find(')') != std::string::npos) << t;

        std::string expected = t;
        for (char& c : expected) c = PlainNormalised(c);
        // The output is prefilled with '?', so a byte the copy fails to write shows up as a
        // mismatch.
        std::string out(t.size(), '?');
        CopyLowerCaseNoTabs(t.data(), t.size(), out.data());
        EXPECT_EQ(out, expected) << t;
        std::string unquoted(t.size(), '?');
        // The quoted variant copies only when the text has no '"' and reports this through its
        // result; its output is checked only then.
        bool copied = CopyLowerCaseNoTabsUnlessQuoted(t, unquoted.data());
        EXPECT_EQ(copied, t.find('"') == std::string::npos) << t;
        if (copied) {
            EXPECT_EQ(unquoted, expected) << t;
        }
    }
}

// What normalising a line means, written the slow way.
std::string PlainNormaliseLine(std::string_view raw) {
    // Trims bytes up to 32 from both ends. The cast keeps bytes above 0x7F from reading as
    // negative and being trimmed.
    std::size_t b = 0, e = raw.size();
    while (b < e && static_cast<unsigned char>(raw[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 32) --e;
    std::string line(raw.substr(b, e - b));
    // Empty lines and remark lines starting with ';' are trimmed but otherwise left as they are.
    if (line.empty() || line[0] == ';') return line;
    bool quoted = false;
    for (char& c : line) {
        // Each '"' toggles quoting. Quoted text keeps its case and tabs, and the quotes themselves
        // stay.
        if (c == '"') quoted = !quoted;
        else if (!quoted) c = PlainNormalised(c);
    }
    return line;
}

TEST(NormaliseLineInto, AgreesWithTheDefinitionAndIsIdempotent) {
    // out starts with unrelated text, so the function must replace it rather than append to it.
    std::string out = "left over from a longer line";
    for (const auto& t : ProbeTexts()) {
        NormaliseLineInto(t, out);
        ASSERT_EQ(out, PlainNormaliseLine(t)) << "[" << t << "]";
        // Normalising an already normalised line must change nothing.
        std::string again;
        NormaliseLineInto(out, again);
        EXPECT_EQ(again, out) << "[" << t << "]";
    }
    // A line that lies in the output buffer itself.
    out = "  Points( 1 \"AbC\" )  ";
    // Here the input view points into out itself. The expected result drops both outer spaces and
    // lowers only the text outside quotes.
    NormaliseLineInto(std::string_view(out).substr(1), out);
    EXPECT_EQ(out, "points( 1 \"AbC\" )");
}

TEST(IntegerValue, AgreesWithParseInteger) {
    // Tokens around the 32-bit limits, leading zeros, signs, spaces, hex spellings and a non-ASCII
    // digit. Only agreement between the two converters is tested.
    std::vector<std::string> tokens = {"", "-", "+", "0", "-0", "7", "-7", "123456789", "-123456789", "999999999",
                                       "1234567890", "2147483647", "2147483648", "-2147483648", "-2147483649",
                                       "0012", "-0012", "000000000", "0000000000", "+12", " 12", "12 ", "1a",
                                       "$ff", "0x10", "x10", "0X7FFFFFFF", "0xFFFFFFFF", "0x100000000", "--1",
                                       "1-", "١"};
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        std::string t = rng() % 4 == 0 ? "-" : "";
        // One to eleven digits, so some values exceed 2147483647.
        std::size_t digits = 1 + rng() % 11;
        for (std::size_t d = 0; d < digits; ++d) t += static_cast<char>('0' + rng() % 10);
        tokens.push_back(t);
    }
    for (const auto& t : tokens) {
        auto fast = IntegerValue(t);
        auto plain = ParseInteger(t);
        // Both must accept the same tokens and, when they do, give the same value.
        ASSERT_EQ(fast.has_value(), plain.ok()) << t;
        if (fast) {
            EXPECT_EQ(*fast, plain.value) << t;
        }
    }
}

// The reference: from_chars, as the general path reads a real.
std::optional<double> FromChars(const std::string& t) {
    // from_chars does not take a leading '+', so the sign is stripped before the call.
    std::string body = !t.empty() && t[0] == '+' ? t.substr(1) : t;
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    // A token counts only if from_chars consumes all of it.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

TEST(RealValue, WithoutExponentGivesWhatFromCharsGives) {
    // Includes 2^53 and 2^53 + 1, halfway values, very long fractions, a lone '.', and an exponent
    // form.
    std::vector<std::string> tokens = {"0", "-0", "-0.0", "+0.5", "5.", ".5", "-.5", "0.310617", "-0.310617",
                                       "1.000000", "9007199254740992", "9007199254740993", "90071992547409.93",
                                       "0.1234567890123456789", "1234567890123456789", "12345678901234567890",
                                       "0.0000000000000000000001", "0.00000000000000000000001",
                                       "4503599627370496.5", "0.3", "2.675", "1e5", "."};
    std::mt19937_64 rng(5);
    for (int i = 0; i < 50000; ++i) {
        std::string t = rng() % 2 ? "-" : "";
        std::size_t whole = rng() % 10, fraction = rng() % 24;
        for (std::size_t d = 0; d < whole; ++d) t += static_cast<char>('0' + rng() % 10);
        // A point is added when there is a fraction or no whole digits. With neither, the '0'
        // below completes the token as ".0" or "-.0".
        if (fraction || whole == 0) t += '.';
        // Leading zeros keep a long fraction within the digits a double holds.
        std::size_t zeros = rng() % 3 == 0 ? fraction / 2 + rng() % (fraction / 2 + 1) : 0;
        for (std::size_t d = 0; d < fraction; ++d) t += d < zeros ? '0' : static_cast<char>('0' + rng() % 10);
        if (whole == 0 && fraction == 0) t += '0';
        tokens.push_back(t);
    }
    for (const auto& t : tokens) {
        auto fast = RealValue(t);
        auto parsed = ParseReal(t);
        ASSERT_EQ(fast.has_value(), parsed.ok()) << t;
        if (!fast) continue;
        // memcmp compares bit patterns, so 0.0 against -0.0, or results one unit apart, count as
        // different.
        EXPECT_EQ(std::memcmp(&*fast, &parsed.value, sizeof(double)), 0) << t;
        // Tokens with an exponent are compared only with ParseReal.
        if (t.find_first_of("eE") == std::string::npos) {
            auto reference = FromChars(t);
            ASSERT_TRUE(reference) << t;
            EXPECT_EQ(std::memcmp(&*fast, &*reference, sizeof(double)), 0) << t << " " << *fast << " " << *reference;
        }
    }
}

TEST(LineReader, TextGivesTheLinesSplitLinesGives) {
    // The fixed texts mix lone CR, lone LF, CR LF, empty lines and a missing final line end.
    std::vector<std::string> texts = {"", "\n", "\r", "\r\n", "a", "a\n", "a\r\nb", "a\rb\nc\r\n\r\nd",
                                      "\n\n", "x\r\r\ny", "line one\r\nline two\r\n"};
    std::mt19937 rng(3);
    const char pieces[] = {'a', ' ', '\r', '\n', 'B', '\t'};
    for (int i = 0; i < 500; ++i) {
        std::string t(rng() % 60, ' ');
        for (char& c : t) c = pieces[rng() % sizeof pieces];
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        auto expected = SplitLines(t);
        LineReader r;
        r.ViewText(t);
        std::vector<std::string> got;
        while (!r.AtEnd()) got.emplace_back(r.TakeView());
        EXPECT_EQ(got, expected) << t;
        // Past the end, TakeView gives an empty line.
        EXPECT_EQ(r.TakeView(), "");
        // After Rewind the reader starts again from the first line, which Take returns.
        r.Rewind();
        if (!expected.empty()) {
            EXPECT_EQ(r.Take(), expected[0]);
        }
    }
}

// A file read in blocks of any size, CR LF split between blocks included.
TEST(LineReader, BlocksGiveTheLinesSplitLinesGives) {
    asmtest::ScratchFolder folder;
    std::vector<std::string> texts = {"", "\n", "\r\n", "a\r\nb", "ab\r\ncd\r\n", "a\rb\nc\r\n\r\nd",
                                      std::string(40, 'x') + "\r\n" + std::string(3, 'y')};
    std::mt19937 rng(9);
    const char pieces[] = {'a', ' ', '\r', '\n', 'B'};
    for (int i = 0; i < 200; ++i) {
        std::string t(rng() % 50, ' ');
        for (char& c : t) c = pieces[rng() % sizeof pieces];
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        std::string path = folder.Write("blocks.txt", t);
        auto expected = SplitLines(t);
        // Block sizes from 1 byte up make a CR and its LF fall into separate blocks.
        for (std::size_t block : {1, 2, 3, 5, 8, 64}) {
            FileBlocks file;
            ASSERT_TRUE(file.Open(path, block));
            LineReader r;
            r.ViewBlocks(file);
            std::vector<std::string> got;
            while (!r.AtEnd()) got.emplace_back(r.TakeView());
            EXPECT_EQ(got, expected) << block << " [" << t << "]";
            // Reading to the end must not leave the file marked as failed.
            EXPECT_FALSE(file.Failed());
        }
    }
    FileBlocks missing;
    // Opening fails both for a missing file and for a folder.
    EXPECT_FALSE(missing.Open(folder.File("no such file")));
    EXPECT_FALSE(missing.Open(folder.Folder()));
}

// The remaining statement text must belong to the state. A copy keeps its own text and position
// when the original's text is reassigned.
TEST(StatementRest, AssignedTextIsKeptEvenFromATemporary) {
    AssemblyState s;
    ResetAssemblyState(s);
    s.statementRest = std::string("1 ") + std::string(40, '2') + " )";  // longer than any short-string buffer
    std::string filler(64, 'x');                                       // reuses freed memory, if any
    EXPECT_EQ(NextToken(s), "1");
    // The copy is taken after one token, so it resumes at the 40-digit token.
    AssemblyState copy = s;
    s.statementRest = "9 )";
    EXPECT_EQ(NextToken(copy), std::string(40, '2'));
    EXPECT_EQ(NextToken(copy), ")");
    EXPECT_EQ(NextToken(s), "9");
}

// Lines the preprocessor marks as normalised must read the same when the
// passes skip normalising them.
TEST(PreprocessToText, MarkedLinesAreNormalised) {
    asmtest::ScratchFolder folder;
    // A macro file and a source listing use mixed case, tabs, remarks, quoted names and a macro
    // call, so the marks cover several statement kinds.
    folder.Write("m.scm", asmtest::Listing({":Loop@", "  Jump( :Loop@ )", "  SetVar( 10 20 %1 )",
                                            "  Bitmap( \"Tex A.BMP\" 1 2 3 4 )", "  Dwd( %2", "  1 2 )"}));
    std::string path = folder.Write(
        "src.scx", asmtest::Listing({"Area( R )", "\tPoints( 0\t; COMMENT", "  1 2 3", "  )",
                                     "  Bitmap( \"Gear.BMP\" 1 2 3 4 )", "  TextureList( 0", "    5 FF 1 2 3 0 1.0 \"T.BMP\"",
                                     "  )", "  Macro( m.scm 7 8 )", "  Light( m 1 2 3 4 5 6 7 8 FF 1 2 3 4 5 6 7 )",
                                     "  RefPoint( 7 :R 0.5 1 2 0 n1 e2 )", "  LoadBitmap( 0 l1 FF 1 2 3 \"A B.BMP\" )",
                                     "  SHADEDPOLY( M 0 1 2 3 4 )", "  Return", "EndA"}));
    AssemblyState s;
    ResetAssemblyState(s);
    auto pre = PreprocessToText(s, folder.Folder(), path);
    ASSERT_TRUE(pre.sourceRead);
    auto lines = LineViews(pre);
    // There is one mark and one end offset per line.
    ASSERT_EQ(lines.size(), pre.normalForm.size());
    ASSERT_EQ(lines.size(), pre.lineEnds.size());
    std::size_t marked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line's end offset points at a CR LF in the text.
        EXPECT_EQ(pre.text.substr(pre.lineEnds[i], 2), "\r\n") << i;
        // Unmarked lines are not checked.
        if (!pre.normalForm[i]) continue;
        ++marked;
        std::string again;
        NormaliseLineInto(lines[i], again);
        EXPECT_EQ(again, lines[i]) << i;
    }
    // More than five lines must be marked, so the check cannot pass by marking nothing.
    EXPECT_GT(marked, 5u);
}

}  // namespace
}  // namespace quorvel::library
