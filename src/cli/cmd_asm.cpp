/*
 * Implements the `asm` subcommand: checks that the single SOURCE operand exists, then assembles it
 * through the library driver. Each log line is echoed to standard output as the driver hands it
 * over, and the driver's success decides the exit status.
 */
#include <cstdio>
#include <string>
#include <string_view>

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

int AsmCommand(Args& args) {
    if (auto status = UsageError(args, 1, kHelp)) return *status;
    const std::string& source = args[0];
    if (!FileExists(source)) {
        std::string reason;
        // Only the reason that the size query fills in is used, to say why the file cannot be
        // found.
        FileSizeOf(source, &reason);
        PrintFileError("source file not found", source, reason);
        return kExitError;
    }
    ConsoleUi ui;
    library::AssemblyState state;
    // The log's lines are printed as they are written.
    bool ok = library::AssembleSource(source, ui, state, [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    // Standard output is flushed so the log is complete there before the status is returned; a
    // failed assembly gives kExitProblem.
    std::fflush(stdout);
    return ok ? kExitOk : kExitProblem;
}

}  // namespace

int RunAsm(const Args& args) { return RunWithHelp(args, kHelp, AsmCommand); }

}  // namespace quorvel::cli
