#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tool_args.hpp"

namespace quorvel {
namespace {

// A generator given "--help" once wrote a model named "--help": options are
// answered or refused, never taken for file names.
TEST(ReadToolArgs, AnswersHelpRefusesUnknownOptionsAndCountsOperands) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> operands;
    } cases[] = {
        {{"out.mdl"}, -1, {"out.mdl"}},
        {{"out.mdl", "5000"}, -1, {"out.mdl", "5000"}},
        {{"--help"}, 0, {}},
        {{"out.mdl", "-h"}, 0, {}},
        {{"--size=5"}, 2, {}},
        {{"out.mdl", "-x"}, 2, {}},
        {{"--", "--help"}, -1, {"--help"}},
        {{"-"}, -1, {"-"}},
        {{}, 2, {}},
        {{"a", "b", "c"}, 2, {}},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("tool")};
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        auto r = ReadToolArgs(static_cast<int>(argv.size()), argv.data(), "tool", "FILE [N]", 1, 2);
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string label = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << label;
        if (c.exitCode == -1) {
            EXPECT_EQ(r.operands, c.operands) << label;
        }
        // Help goes to standard output, a refusal to standard error.
        EXPECT_EQ(out.find("usage: tool FILE [N]") != std::string::npos, c.exitCode == 0) << label;
        EXPECT_EQ(err.find("usage: tool FILE [N]") != std::string::npos, c.exitCode == 2) << label;
    }
}

}  // namespace
}  // namespace quorvel
