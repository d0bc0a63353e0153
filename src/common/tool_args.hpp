#pragma once
// The command line of a small program of the build (a model generator, a
// test caller): "--help" prints its usage and ends it, an unknown option is
// refused rather than taken for a file name, and "--" ends the options.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct ToolArgs {
    std::vector<std::string> operands;
    int exitCode = -1;  // -1: go on; otherwise the program ends with it
};

// usage: the text printed for --help (and with an error), without the
// program's name, e.g. "FOLDER\nWrites ...". Operands outside
// minOperands..maxOperands are refused.
ToolArgs ReadToolArgs(int argc, char** argv, std::string_view name, std::string_view usage,
                      std::size_t minOperands, std::size_t maxOperands);

}  // namespace quorvel
