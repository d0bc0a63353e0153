// Writes a layout 7 model with about the given number of bytes of realistic
// code (default 1 MB), for timing the listing against other tools.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/tool_args.hpp"
#include "large_model.hpp"
#include "model_builder.hpp"

using namespace quorvel::testkit;

int main(int argc, char** argv) {
    auto args = quorvel::ReadToolArgs(
        argc, argv, "make_large_model",
        "FILE [CODE_BYTES]\nWrites a layout 7 model with about CODE_BYTES bytes of code (1000000 unless given).", 1, 2);
    // A non-negative exitCode ends the run with that code before anything is written.
    if (args.exitCode >= 0) return args.exitCode;
    std::size_t bytes = 1000000;
    if (args.operands.size() == 2) {
        char* end = nullptr;
        // strtoul stops at the first non-digit, and `end` shows whether the whole operand was
        // read. Inputs such as "10k", an empty string or 0 are therefore rejected with exit code
        // 2.
        bytes = std::strtoul(args.operands[1].c_str(), &end, 10);
        if (args.operands[1].empty() || *end != '\0' || bytes == 0) {
            std::fprintf(stderr, "make_large_model: CODE_BYTES must be a positive number, not %s\n",
                         args.operands[1].c_str());
            return 2;
        }
    }
    ModelOptions o;
    o.name = "large";
    // BuildLargeModelCode stops adding routines before the layout 7 room is passed, so a very
    // large CODE_BYTES gives less code than asked.
    auto model = BuildModel(7, BuildLargeModelCode(bytes), o);
    if (!WriteBytes(args.operands[0], model)) {
        std::fprintf(stderr, "make_large_model: cannot write %s\n", args.operands[0].c_str());
        return 1;
    }
    return 0;
}
