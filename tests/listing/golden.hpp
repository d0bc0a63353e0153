// Comparison of a listing with an expected file in tests/data, line by line.
// With QUORVEL_REBASE=1 in the environment the expected file is rewritten
// from the actual listing instead (review the difference before committing).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::listingtest {

// Splits only on CR LF, so a bare LF stays inside its line. A last piece that lacks CR LF gets a
// marker added, which makes a missing line end show up as a difference. Empty text gives no lines.
// For example "a\r\nb" gives ["a", "b<no CR LF at the end>"], and "a\r\n" gives just ["a"].
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        auto at = text.find("\r\n", from);
        if (at == std::string::npos) {
            lines.push_back(text.substr(from) + "<no CR LF at the end>");
            break;
        }
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    return lines;
}

// The expected file is found under the QUORVEL_TEST_DATA folder by its bare name. Both texts are
// split with SplitLines, so line ends are compared as well as contents.
inline void ExpectGolden(const std::string& actual, const std::string& name) {
    const std::string path = std::string(QUORVEL_TEST_DATA) + "/" + name;
    const char* rebase = std::getenv("QUORVEL_REBASE");
    if (rebase && std::string(rebase) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        // GTEST_SKIP returns from this function, so a rewritten file is never compared with
        // itself.
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT_TRUE in a void function returns on failure, so a missing file ends the check here.
    ASSERT_TRUE(in) << "missing expected listing " << path;
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto expected = SplitLines(buffer.str());
    auto got = SplitLines(actual);
    if (expected == got) return;
    // A short edit script of the difference (longest common subsequence).
    const std::size_t n = expected.size(), m = got.size();
    // lcs[i][j] holds the length of the longest common subsequence of expected[i..] and got[j..].
    // The extra last row and column stay zero, so the loops below can read i + 1 and j + 1 without
    // going out of range.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = expected[i] == got[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::string report;
    int shown = 0;
    // Matching lines are passed over. Any other line is reported, and the walk stops after 40
    // reported lines. On a tie an actual line comes first. For example, with expected [a, b] and
    // got [a, c], after a: lcs[1][2] = 0 >= lcs[2][1] = 0, so "+ actual 2: [c]" comes first, then
    // "- expected 2: [b]" once j reaches m.
    for (std::size_t i = 0, j = 0; (i < n || j < m) && shown < 40;) {
        if (i < n && j < m && expected[i] == got[j]) {
            ++i, ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            // Line numbers in the report are one-based.
            report += "+ actual   " + std::to_string(j + 1) + ": [" + got[j] + "]\n";
            ++j;
            ++shown;
        } else {
            report += "- expected " + std::to_string(i + 1) + ": [" + expected[i] + "]\n";
            ++i;
            ++shown;
        }
    }
    ADD_FAILURE() << name << " differs from the expected listing:\n" << report;
    // This adds a second failure only when the counts differ, on top of the one above.
    EXPECT_EQ(expected.size(), got.size()) << name << ": line counts differ";
}

}  // namespace quorvel::listingtest
