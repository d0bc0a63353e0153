#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/file_io.hpp"
#include "library/assembler/driver.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli asm SOURCE\n"
    "\n"
    "Assembles the source listing SOURCE into a .bgl file beside it, as the\n"
    "library's FnWriteBgl1 does: the preprocessed file (NAME.ppf), the output\n"
    "(NAME.bgl) and the log AsmErr.log are written to SOURCE's folder, and the\n"
    "log is printed. A log that cannot be written is reported on standard\n"
    "error.\n"
    "\n"
    "exit status: 0 assembled OK, 1 the assembly failed, 2 missing source or error\n";

}  // namespace

int RunAsm(const Args& argsIn) {
    Args args = argsIn;
    if (WantsHelp(args)) {
        std::fputs(kHelp, stdout);
        return kExitOk;
    }
    if (auto status = UsageError(args, 1, kHelp)) return *status;
    const std::string& source = args[0];
    if (!FileExists(source)) {
        std::string reason;
        FileSizeOf(source, &reason);
        PrintFileError("source file not found", source, reason);
        return kExitError;
    }
    ConsoleUi ui;
    library::AssemblyState state;
    bool ok = library::AssembleSource(source, ui, state);
    for (const auto& line : state.log) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return ok ? kExitOk : kExitProblem;
}

}  // namespace quorvel::cli
