// The assembler reads its text one way: lines split at CR LF, LF or a lone
// CR and normalised as a statement reads them, and reals converted exactly
// as from_chars converts them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "library/assembler/assembly_state.hpp"
#include "library/assembler/tokenizer.hpp"

namespace quorvel::library {
namespace {

// The reference rule: only ASCII capitals are lowercased and only tab becomes a space. Bytes at
// 0x80 and above pass through unchanged.
char PlainNormalised(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c == '\t' ? ' ' : c;
}

// Texts of every length up to 40 around each interesting byte value at each
// position, on a background of ordinary text.
std::vector<std::string> ProbeTexts() {
    const char special[] = {'\r', '\n', ' ', '\t', '"', '@', '%', ')', 'A', 'Z', '[', '`', 'a',
                            '\0', '\x01', '!', '\x7f', '\x80', '\xC1', '\xDA', '\xFF', '\x09', '\x20', '\x21'};
    std::vector<std::string> texts;
    for (std::size_t len = 0; len <= 40; ++len) {
        // Each special byte is tried at every position of a plain text of each length from 0 to
        // 40, so cases at the edges and in the middle are all covered.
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
    // A fixed seed makes the 3000 random texts, of up to 47 bytes each, the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t(rng() % 48, ' ');
        for (char& c : t) c = special[rng() % sizeof special];
        texts.push_back(t);
    }
    return texts;
}

std::string PlainNormaliseLine(std::string_view raw) {
    std::size_t b = 0, e = raw.size();
    while (b < e && static_cast<unsigned char>(raw[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 32) --e;
    std::string line(raw.substr(b, e - b));
    // A comment line keeps its case and tabs.
    if (line.empty() || line[0] == ';') return line;
    bool quoted = false;
    for (char& c : line) {
        if (c == '"') quoted = !quoted;
        else if (!quoted) c = PlainNormalised(c);
    }
    return line;
}

TEST(NormaliseLine, AgreesWithTheDefinitionAndIsIdempotent) {
    for (const auto& t : ProbeTexts()) {
        std::string out = NormaliseLine(t);
        ASSERT_EQ(out, PlainNormaliseLine(t)) << "[" << t << "]";
        // Normalising an already normalised line must change nothing.
        EXPECT_EQ(NormaliseLine(out), out) << "[" << t << "]";
    }
}

// The reference: from_chars, as the general path reads a real.
std::optional<double> FromChars(const std::string& t) {
    // from_chars accepts no leading '+', so the plus sign is stripped before the call.
    std::string body = !t.empty() && t[0] == '+' ? t.substr(1) : t;
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    // The reference fails unless the whole token is consumed.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

TEST(ParseReal, WithoutExponentGivesWhatFromCharsGives) {
    std::vector<std::string> tokens = {"0", "-0", "-0.0", "+0.5", "5.", ".5", "-.5", "0.310617", "-0.310617",
                                       "1.000000", "9007199254740992", "9007199254740993", "90071992547409.93",
                                       "0.1234567890123456789", "1234567890123456789", "12345678901234567890",
                                       "0.0000000000000000000001", "0.00000000000000000000001",
                                       "4503599627370496.5", "0.3", "2.675", "1e5", "."};
    std::mt19937_64 rng(5);
    // Each random token has an optional minus sign, 0 to 9 whole digits and 0 to 23 fraction
    // digits. A '.' is added when there is a fraction or no whole part, and a token with neither
    // becomes ".0".
    for (int i = 0; i < 50000; ++i) {
        std::string t = rng() % 2 ? "-" : "";
        std::size_t whole = rng() % 10, fraction = rng() % 24;
        for (std::size_t d = 0; d < whole; ++d) t += static_cast<char>('0' + rng() % 10);
        if (fraction || whole == 0) t += '.';
        // Leading zeros keep a long fraction within the digits a double holds.
        std::size_t zeros = rng() % 3 == 0 ? fraction / 2 + rng() % (fraction / 2 + 1) : 0;
        for (std::size_t d = 0; d < fraction; ++d) t += d < zeros ? '0' : static_cast<char>('0' + rng() % 10);
        if (whole == 0 && fraction == 0) t += '0';
        tokens.push_back(t);
    }
    for (const auto& t : tokens) {
        auto parsed = ParseReal(t);
        // Tokens ParseReal rejects, and any token with an exponent, are not compared.
        if (!parsed.ok() || t.find_first_of("eE") != std::string::npos) continue;
        auto reference = FromChars(t);
        ASSERT_TRUE(reference) << t;
        // The comparison is bitwise, so −0 and 0 count as different and any last-bit rounding
        // difference fails.
        EXPECT_EQ(std::memcmp(&parsed.value, &*reference, sizeof(double)), 0) << t << " " << parsed.value << " "
                                                                              << *reference;
    }
}

// The lines of a text split the plain way, one character at a time.
std::vector<std::string> PlainLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        // CR followed by LF counts as a single break, while a lone CR or a lone LF each ends a
        // line. For example, "x\r\r\ny" gives "x", "" and "y".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(PlainNormaliseLine(line));
        line.clear();
    }
    // A final line without a terminator is still a line, but a terminator at the very end adds no
    // empty line after it.
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') lines.push_back(PlainNormaliseLine(line));
    return lines;
}

TEST(LineReader, GivesTheLinesNormalised) {
    std::vector<std::string> texts = {"", "\n", "\r", "\r\n", "a", "a\n", "a\r\nb", "a\rb\nc\r\n\r\nd",
                                      "\n\n", "x\r\r\ny", "Line One\r\n\tline \"Two\"\r\n"};
    std::mt19937 rng(3);
    const char pieces[] = {'a', ' ', '\r', '\n', 'B', '\t', '"', ';'};
    for (int i = 0; i < 500; ++i) {
        std::string t(rng() % 60, ' ');
        for (char& c : t) c = pieces[rng() % sizeof pieces];
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        auto expected = PlainLines(t);
        LineReader r(t);
        std::vector<std::string> got;
        while (!r.AtEnd()) got.emplace_back(r.Take());
        EXPECT_EQ(got, expected) << t;
        // Reading past the end gives an empty line, and Rewind starts the reader over from its
        // first line.
        EXPECT_EQ(r.Take(), "");
        r.Rewind();
        if (!expected.empty()) {
            EXPECT_EQ(r.Take(), expected[0]);
        }
    }
}

}  // namespace
}  // namespace quorvel::library
