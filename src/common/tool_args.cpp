/*
 * Splits a small program's command line into operands and an exit decision. Options are recognised
 * only until "--". "--help" or "-h" prints the usage to standard output and ends with 0, and an
 * unknown option prints an error and the usage to standard error and ends with 2. The operand
 * count is checked only after every argument is read.
 */
#include "common/tool_args.hpp"

#include <cstdio>

namespace quorvel {

namespace {

void PrintUsage(std::FILE* to, std::string_view name, std::string_view usage) {
    std::fprintf(to, "usage: %.*s %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(usage.size()), usage.data());
}

}  // namespace

ToolArgs ReadToolArgs(int argc, char** argv, std::string_view name, std::string_view usage,
                      std::size_t minOperands, std::size_t maxOperands) {
    ToolArgs r;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "--help" || a == "-h")) {
            PrintUsage(stdout, name, usage);
            r.exitCode = 0;
            return r;
        } else if (options && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "%.*s: unknown option %.*s\n", static_cast<int>(name.size()), name.data(),
                         static_cast<int>(a.size()), a.data());
            PrintUsage(stderr, name, usage);
            r.exitCode = 2;
            return r;
        } else {
            r.operands.emplace_back(a);
        }
    }
    // A count outside the range still returns the operands read, but exitCode 2 tells the caller
    // to stop.
    if (r.operands.size() < minOperands || r.operands.size() > maxOperands) {
        PrintUsage(stderr, name, usage);
        r.exitCode = 2;
    }
    return r;
}

}  // namespace quorvel
