/*
 * Tests the assembler's reading layer: ReadSourceLine normalises one line into a keyword, a first
 * character and a statement rest kept in AssemblyState. NextToken then takes tokens from that rest
 * and, when it runs dry, from later lines of the LineReader. It skips blank and comment lines and
 * counts every line it takes in state.reading.lineNumber. The Parse functions turn single tokens
 * into integers, reals, scaled angles and coordinates, each returning a status with its value.
 * ReadVariable and RejectConversion join token reading with error logging, and that logging names
 * the current line.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "library/assembler/driver.hpp"
#include "library/assembler/tokenizer.hpp"
#include "pass_fixture.hpp"
#include "decimal_comma_locale.hpp"

namespace quorvel::library {
namespace {

// A state whose input holds the given lines, the first already read as the
// statement's line (the way the passes read it).
struct Reading {
    // The state the tokenizer reads from; the constructor points its reading.input at reader
    // below.
    AssemblyState state;
    LineReader reader;
    SourceLine first;
    // Resets the state, wires the reader in and takes the first line directly, so later NextToken
    // calls start from that line's rest.
    explicit Reading(const std::vector<std::string>& lines) : reader(test::ReaderOf(lines)) {
        ResetAssemblyState(state);
        state.reading.input = &reader;
        ++state.reading.lineNumber;
        first = ReadSourceLine(state, reader.Take());
    }
    // A copy would keep state.reading.input pointing at the original's reader.
    Reading(const Reading&) = delete;
    // Collects tokens up to and including a standalone ")" token; a joined ":l12)" does not stop
    // it.
    std::vector<std::string> TokensToClose() {
        std::vector<std::string> tokens;
        for (;;) {
            tokens.emplace_back(NextToken(state));
            // The exhaustion test keeps a statement with no closing parenthesis from looping
            // forever once NextToken starts returning "".
            if (tokens.back() == ")" || InputExhausted(state)) return tokens;
        }
    }
};

// Normalisation lower-cases the line, turns tabs into single blanks and trims both ends, but
// leaves quoted text and comment lines as written. The keyword is the first blank-delimited word
// and the rest is what follows it, e.g. "points(" and "1 2 3 )".
TEST(ReadSourceLine, ReadsTheNormalisedLine) {
    struct Case {
        std::string raw, line, keyword, rest;
        char first;
    } cases[] = {
        {"\t  Points( 1\t2 3 )  \t", "points( 1 2 3 )", "points(", "1 2 3 )", 'p'},
        {"LoadBitmap( \"Gear.BMP\" )", "loadbitmap( \"Gear.BMP\" )", "loadbitmap(", "\"Gear.BMP\" )", 'l'},
        {"  Return", "return", "return", "", 'r'},
        {":L12 rest", ":l12 rest", ":l12", "rest", ':'},
        {"; A Comment\tTab", "; A Comment\tTab", ";", "A Comment\tTab", ';'},
        {"x \"AbC", "x \"AbC", "x", "\"AbC", 'x'},
        {"\"", "\"", "\"", "", '"'},
    };
    // Each case runs in a fresh state so that nothing left from one line leaks into the next.
    for (const auto& c : cases) {
        AssemblyState s;
        const std::string line = NormaliseLine(c.raw);
        SourceLine l = ReadSourceLine(s, line);
        EXPECT_FALSE(l.empty) << c.raw;
        EXPECT_EQ(s.reading.currentLine, c.line) << c.raw;
        EXPECT_EQ(l.keyword, c.keyword) << c.raw;
        EXPECT_EQ(s.reading.statementRest, c.rest) << c.raw;
        EXPECT_EQ(l.firstChar, c.first) << c.raw;
    }
    // A blank line is marked empty, reports ';' as its first character like a comment line, and
    // clears any statement rest left from before.
    AssemblyState s;
    s.reading.statementRest = "left over";
    const std::string blankLine = NormaliseLine(" \t\r ");
    SourceLine blank = ReadSourceLine(s, blankLine);
    EXPECT_TRUE(blank.empty);
    EXPECT_EQ(blank.firstChar, ';');
    EXPECT_EQ(blank.keyword, "");
    EXPECT_EQ(s.reading.statementRest, "");
}

// The blank and comment lines are skipped but still counted. lineNumber stops at 4 because the ")"
// line ends the statement, and "Return" stays unread in the reader, already lower-cased.
TEST(NextToken, StatementContinuesOnLaterLinesAndCountsThem) {
    Reading r({"Points( 0 1 2 3", "", "; note", "\t4 5 6 )", "Return"});
    EXPECT_EQ(r.TokensToClose(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", ")"}));
    EXPECT_EQ(r.state.reading.lineNumber, 4);
    EXPECT_EQ(r.reader.Take(), "return");
}

// A ";" token, whether standing alone or joined as ";remark", drops the rest of its line. Reading
// then goes on with the next line, and a comment is never logged as an error.
TEST(NextToken, CommentsEndTheirLine) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> tokens;
        int lineNumber;
    } cases[] = {
        {{"call( :l1 ) ; remark"}, {":l1", ")"}, 1},
        {{"points( 0 1 2 3 ; remark A", "4 5 6 )"}, {"0", "1", "2", "3", "4", "5", "6", ")"}, 2},
        // A remark that is the line's last token: the next line is not lost.
        {{"points( 0 1 2 3 ;remark", "4 5 6 )"}, {"0", "1", "2", "3", "4", "5", "6", ")"}, 2},
        {{"points( 0 1 ; x", "; whole line", "", "2 )"}, {"0", "1", "2", ")"}, 4},
    };
    for (const auto& c : cases) {
        Reading r(c.lines);
        EXPECT_EQ(r.TokensToClose(), c.tokens) << c.lines[0];
        EXPECT_EQ(r.state.reading.lineNumber, c.lineNumber) << c.lines[0];
        EXPECT_TRUE(r.state.log.empty());
    }
}

// A quoted token keeps its quotes, inner blank and capitals, and counts as one token.
TEST(NextToken, QuotedTextKeepsBlanksAndCase) {
    Reading r({"bitmap( \"My Gear.BMP\" 1 )"});
    EXPECT_EQ(NextToken(r.state), "\"My Gear.BMP\"");
    EXPECT_EQ(NextToken(r.state), "1");
    EXPECT_EQ(NextToken(r.state), ")");
    EXPECT_EQ(r.state.errorCount, 0);
}

// The ten tokens are 0, 1, 2, 3, 4, 5, 0, 1.0, the quoted name and ")", so the name is at index 8.
TEST(NextToken, QuotedTextOnAContinuationLineKeepsItsCase) {
    Reading r({"texturelist( 0", "1 2 3 4 5 0 1.0 \"Tex One.BMP\" )"});
    auto tokens = r.TokensToClose();
    ASSERT_EQ(tokens.size(), 10u);
    EXPECT_EQ(tokens[8], "\"Tex One.BMP\"");
}

// A quoted name with a blank that ends its line: the statement goes on
// with the next line's first token, not with an empty one.
TEST(NextToken, QuotedTextWithABlankEndingItsLine) {
    // The ")" stands alone on a third line, so index 9 must be that line's token.
    Reading r({"texturelist( 0", "1 2 3 4 5 0 1.0 \"Tex One.BMP\"", ")"});
    auto tokens = r.TokensToClose();
    ASSERT_EQ(tokens.size(), 10u);
    EXPECT_EQ(tokens[8], "\"Tex One.BMP\"");
    EXPECT_EQ(tokens[9], ")");
}

// The empty first line was taken by the constructor, so the second is read here with lineNumber
// set to 2. The unclosed quote yields the rest of the line as one token, adds one to errorCount
// and logs the line text with the message.
TEST(NextToken, ClosingQuoteOmittedIsLoggedAndCounted) {
    Reading r({"", "bitmap( \"gear 1 2"});
    r.state.reading.lineNumber = 2;
    r.first = ReadSourceLine(r.state, r.reader.Take());
    EXPECT_EQ(NextToken(r.state), "\"gear 1 2");
    EXPECT_EQ(r.state.errorCount, 1);
    ASSERT_EQ(r.state.log.size(), 1u);
    EXPECT_EQ(r.state.log[0], "Error in Line 2 -  bitmap( \"gear 1 2  Closing quotes omitted");
}

// The joined ")" is part of the label token, so the statement stays open: NextToken has already
// moved on to the next line, and that line becomes the rest.
TEST(NextToken, ParenthesisJoinedToATokenDoesNotCloseTheStatement) {
    Reading r({"call( :l12)", "return"});
    EXPECT_EQ(NextToken(r.state), ":l12)");
    EXPECT_EQ(r.state.reading.statementRest, "return");
    EXPECT_EQ(r.state.reading.lineNumber, 2);
}

// At end of file NextToken returns "" and keeps returning it, and SkipToClosingParenthesis gives
// up instead of waiting for a ")".
TEST(NextToken, EndOfFileEndsTheStatement) {
    Reading r({"dbd( 1 2"});
    EXPECT_EQ(NextToken(r.state), "1");
    EXPECT_EQ(NextToken(r.state), "2");
    EXPECT_TRUE(InputExhausted(r.state));
    EXPECT_EQ(NextToken(r.state), "");
    EXPECT_TRUE(InputExhausted(r.state));
    SkipToClosingParenthesis(r.state);  // returns at the end of the file
}

// A keyword with nothing after it on its line makes the first call return "". Only the following
// calls take the next line's tokens.
TEST(NextToken, KeywordAloneTakesTheNextLine) {
    Reading r({"call(", ":l1 )"});
    EXPECT_EQ(NextToken(r.state), "");
    EXPECT_EQ(NextToken(r.state), ":l1");
    EXPECT_EQ(NextToken(r.state), ")");
}

// ------------------------------------------------------------ numbers

TEST(ParseInteger, Forms) {
    // Decimal accepts a sign, and hexadecimal accepts the 0x, 0X, $, x and X prefixes, but a sign
    // may not precede a prefix. Hex up to 0xFFFFFFFF wraps into int32, so it gives -1, while
    // decimal 2147483648 is refused. A leading blank is allowed but a trailing one is not. Every
    // failure reports InvalidInteger with no finer reason.
    struct Case {
        const char* token;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"70000", true, 70000},      {"-1", true, -1},           {"+5", true, 5},
        {"0xFFFFFFFF", true, -1},    {"0X10", true, 16},         {"$1a", true, 26},
        {"x1A", true, 26},           {"X1a", true, 26},          {" 12", true, 12},
        {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},    {"0x100000000", false, 0},  {"1.5", false, 0},
        {"", false, 0},              {"0x", false, 0},           {"-", false, 0},
        {"12a", false, 0},           {"-$10", false, 0},         {"1 ", false, 0},
    };
    for (const auto& c : cases) {
        auto r = ParseInteger(c.token);
        EXPECT_EQ(r.ok(), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(r.value, c.value) << c.token;
        } else {
            EXPECT_EQ(r.status, TokenStatus::InvalidInteger) << c.token;
        }
    }
}

// ParseHexadecimal takes digits with or without 0x, while ParsePrefixedHex is tried only on
// prefixed tokens here. An empty token or a non-hex digit fails.
TEST(ParseHexadecimal, WithAndWithoutPrefix) {
    EXPECT_EQ(ParseHexadecimal("1a").value, 26);
    EXPECT_EQ(ParseHexadecimal("0x1a").value, 26);
    EXPECT_EQ(ParseHexadecimal("0").value, 0);
    EXPECT_EQ(ParseHexadecimal("ffff").value, 0xFFFF);
    EXPECT_FALSE(ParseHexadecimal("0xzz").ok());
    EXPECT_FALSE(ParseHexadecimal("").ok());
    EXPECT_EQ(ParsePrefixedHex("0xF0").value, 0xF0);
    EXPECT_EQ(ParsePrefixedHex("0x05").value, 5);
    EXPECT_FALSE(ParsePrefixedHex("0xg1").ok());
}

// A point may lead or trail, an exponent may be signed, and underflow gives 0. Inf, nan, a decimal
// comma, a hex form, overflow such as 1e999 and trailing text such as "%" are all refused.
TEST(ParseReal, Forms) {
    struct Case {
        const char* token;
        bool ok;
        double value;
    } cases[] = {
        {"0.5", true, 0.5}, {"-1.5e2", true, -150.0}, {"+2", true, 2.0}, {"1E-2", true, 0.01},
        {".5", true, 0.5},  {"5.", true, 5.0},        {"1e-400", true, 0.0},
        {"1e", false, 0},   {"abc", false, 0},        {"inf", false, 0},  {"nan", false, 0},
        {"1,5", false, 0},  {"", false, 0},           {".", false, 0},    {"1e999", false, 0},
        {"0x10", false, 0}, {"75.00%", false, 0},
    };
    for (const auto& c : cases) {
        auto r = ParseReal(c.token);
        EXPECT_EQ(r.ok(), c.ok) << c.token;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.token;
        }
    }
}

// ParseAngle maps 90 degrees to 16384, so a full turn would be 65536. ParseScaledFraction
// multiplies by 32767, so 1 gives 32767 and -0.5 gives -16383.5, which becomes -16384 by rounding
// to even. A value too big for the field gives OutOfRange, and a token that is no number gives
// InvalidReal.
TEST(ParseScaled, AnglesAndFractionsRoundHalfToEven) {
    EXPECT_EQ(ParseAngle("90").value, 16384);
    EXPECT_EQ(ParseAngle("-90").value, -16384);
    EXPECT_EQ(ParseAngle("0").value, 0);
    EXPECT_EQ(ParseScaledFraction("0.5").value, 16384);   // 16383.5 to even
    EXPECT_EQ(ParseScaledFraction("1").value, 32767);
    EXPECT_EQ(ParseScaledFraction("-0.5").value, -16384);
    EXPECT_EQ(ParseAngle("1e9").status, TokenStatus::OutOfRange);
    EXPECT_EQ(ParseAngle("x").status, TokenStatus::InvalidReal);
}

// Latitudes take n or s and longitudes take e or w, before degrees with up to two ":" parts. For
// example, s47:30:36 is -(47 + 30/60 + 36/3600) = -47.51. A fourth part, an empty part or the
// wrong hemisphere letter is refused.
TEST(ParseCoordinates, LatitudesAndLongitudes) {
    EXPECT_DOUBLE_EQ(ParseLatitudeDegrees("n47:30").value, 47.5);
    EXPECT_NEAR(ParseLatitudeDegrees("s47:30:36").value, -47.51, 1e-12);
    EXPECT_DOUBLE_EQ(ParseLatitudeDegrees("12.25").value, 12.25);
    EXPECT_DOUBLE_EQ(ParseLongitudeDegrees("w122").value, -122.0);
    EXPECT_DOUBLE_EQ(ParseLongitudeDegrees("e10:30").value, 10.5);
    EXPECT_FALSE(ParseLatitudeDegrees("n47:30:36:1").ok());
    EXPECT_FALSE(ParseLatitudeDegrees("n47:").ok());
    EXPECT_FALSE(ParseLatitudeDegrees("w47").ok());
    EXPECT_FALSE(ParseLongitudeDegrees("n47").ok());

    EXPECT_EQ(ParseLatitude16("n45").value, 9767);  // 45 x 217.05185 = 9767.33
    EXPECT_EQ(ParseLatitude16("n200").status, TokenStatus::OutOfRange);
    // n1 and s1 differ only in sign. e180 is the largest 32-bit longitude accepted, but e180 does
    // not fit the 16-bit form, where w90 gives -16384.
    EXPECT_EQ(ParseLatitude32("n1").value, 111131);
    EXPECT_EQ(ParseLatitude32("s1").value, -111131);
    EXPECT_EQ(ParseLongitude32("e180").value, 2147483646);
    EXPECT_EQ(ParseLongitude32("e181").status, TokenStatus::OutOfRange);
    EXPECT_EQ(ParseLongitude16("w90").value, -16384);
    EXPECT_EQ(ParseLongitude16("e180").status, TokenStatus::OutOfRange);

    // The 48-bit form splits the value into a signed whole part and an unsigned 16-bit fraction.
    auto north = ParseLatitude48("n1");
    auto south = ParseLatitude48("s1");
    ASSERT_TRUE(north.ok());
    EXPECT_EQ(north.value.whole, 111130);
    EXPECT_EQ(north.value.fraction, static_cast<std::uint16_t>(0.55453842206 * 65536));
    EXPECT_EQ(south.value.whole, -111130);
    EXPECT_EQ(south.value.fraction, north.value.fraction);  // the sign is on the whole part only
}

// A label reference must start with ':'. A direct displacement ":[n]" takes a signed integer, with
// blanks allowed inside the brackets, and empty or non-numeric brackets fail. StripQuotes on a
// lone quote gives "".
TEST(ParseLabels, ReferencesAndDirectDisplacements) {
    EXPECT_TRUE(IsLabelReference(":l12"));
    EXPECT_FALSE(IsLabelReference("l12"));
    EXPECT_TRUE(IsDirectDisplacement(":[8]"));
    EXPECT_EQ(ParseDirectDisplacement(":[8]").value, 8);
    EXPECT_EQ(ParseDirectDisplacement(":[-24]").value, -24);
    EXPECT_EQ(ParseDirectDisplacement(":[ 3 ]").value, 3);
    EXPECT_FALSE(ParseDirectDisplacement(":[]").ok());
    EXPECT_FALSE(ParseDirectDisplacement(":[x]").ok());
    EXPECT_EQ(StripQuotes("\"abcd\""), "abcd");
    EXPECT_EQ(StripQuotes("\""), "");
}

// "#rudder" and "0x4c" both give 0x4C, and a bare "7c" is read as hex. An unknown name reports
// UnknownName and hands back the token for the message.
TEST(ReadVariable, NamedAndHexadecimal) {
    Reading r({"setvar( #rudder 0x4c 7c #unknown )"});
    EXPECT_EQ(ReadVariable(r.state).result.value, 0x4C);
    EXPECT_EQ(ReadVariable(r.state).result.value, 0x4C);
    EXPECT_EQ(ReadVariable(r.state).result.value, 0x7C);
    auto bad = ReadVariable(r.state);
    EXPECT_EQ(bad.result.status, VariableReadStatus::UnknownName);
    EXPECT_EQ(bad.token, "#unknown");
}

// The second integer token, "75.00", fails. RejectConversion returns 0, sets kErrInvalidNumber,
// logs the token and skips the rest of the statement, including the continuation line "4 )".
TEST(RejectConversion, LogsTheLineAndSkipsToTheEnd) {
    Reading r({"dwd( 1 75.00 3", "4 )", "return"});
    r.state.reading.lineNumber = 1;
    EXPECT_TRUE(ReadInteger(r.state).ok());
    auto bad = ReadInteger(r.state);
    EXPECT_EQ(RejectConversion(r.state, bad), 0);
    EXPECT_EQ(r.state.errorCode, kErrInvalidNumber);
    EXPECT_EQ(r.state.log.back(), "Error in Line 1 -  '75.00' is not a valid integer value");
    EXPECT_EQ(r.reader.Take(), "return");  // the statement's rest was skipped

    // A range failure sets kErrRangeCheck instead and logs the token without quotes, followed by
    // "Range check error".
    Reading range({"dbd( 99999 )"});
    auto big = ParseLatitude16("n200");
    RejectConversion(range.state, big);
    EXPECT_EQ(range.state.errorCode, kErrRangeCheck);
    EXPECT_EQ(range.state.log.back(), "Error in Line 1 -  n200   Range check error");

    Reading real({"dr4( x )"});
    // Real-number failures get their own wording.
    EXPECT_EQ(ConversionMessage(TokenStatus::InvalidReal, "x"), "'x' is not a valid floating point value");
}

// Numbers read the same under a decimal-comma locale.
TEST(Locale, DecimalCommaDoesNotChangeNumbers) {
    // The decimal-comma locale is switched on for the process, yet every parser still takes '.'
    // and refuses ','. For example, 45.0 degrees still gives 8192.
    QUORVEL_USE_DECIMAL_COMMA_LOCALE();
    EXPECT_TRUE(SystemUsesDecimalComma());
    EXPECT_DOUBLE_EQ(ParseReal("0.5").value, 0.5);
    EXPECT_DOUBLE_EQ(ParseReal("1.5").value, 1.5);
    EXPECT_FALSE(ParseReal("1,5").ok());
    EXPECT_EQ(ParseAngle("45.0").value, 8192);
    EXPECT_NEAR(ParseLatitudeDegrees("n47.5").value, 47.5, 0);
    // Puts the process-wide locale back to "C" and checks that the detector follows the change.
    std::setlocale(LC_ALL, "C");
    EXPECT_FALSE(SystemUsesDecimalComma());
}

}  // namespace
}  // namespace quorvel::library
