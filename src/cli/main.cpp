// quorvel-cli: the command-line front over the same core as the program.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace {

// One row of the dispatch table: the name is matched against argv[1], run receives the remaining
// arguments, and the summary is shown in the usage.
struct Command {
    const char* name;
    int (*run)(const quorvel::cli::Args&);
    const char* summary;
};

// The order here is the order of the usage listing. The lookup in main scans the rows in order and
// stops at the first exact match.
constexpr Command kCommands[] = {
    {"info", quorvel::cli::RunInfo, "identify a model's layout and code block"},
    {"check", quorvel::cli::RunCheck, "check a model's length data, optionally repair it"},
    {"disasm", quorvel::cli::RunDisasm, "write a model's code as a source listing"},
    {"asm", quorvel::cli::RunAsm, "assemble a source listing into a .bgl file"},
    {"roundtrip", quorvel::cli::RunRoundtrip, "list, assemble and compare models"},
    {"update", quorvel::cli::RunUpdate, "put new code into a model in place"},
    {"new", quorvel::cli::RunNew, "build a new model from a prototype"},
    {"air", quorvel::cli::RunAir, "show or change the texts of an .air file"},
    {"view", quorvel::cli::RunView, "draw what a model's code draws, as SVG"},
    {"export", quorvel::cli::RunExport, "write what a model's code draws as OBJ and MTL"},
    {"config", quorvel::cli::RunConfig, "show or set the folders and the editor the program starts with"},
    {"simulators", quorvel::cli::RunSimulators, "list the flight simulators the program finds"},
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: quorvel-cli COMMAND [ARGS...]\n\ncommands:\n");
    // %-10s pads each name to ten columns so the summaries line up; "simulators" fills all ten,
    // which leaves the single space after it.
    for (const auto& c : kCommands) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(to, "\n'quorvel-cli COMMAND --help' describes a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // No command at all is an error, with the usage on stderr and exit 2. --help or -h as the
    // first argument is a request, with the usage on stdout and exit 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? quorvel::cli::kExitError : quorvel::cli::kExitOk;
    }
    // argv[0] is the program and argv[1] the command, so args holds only what follows them.
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : kCommands) {
        // A case-sensitive exact comparison: "Info" is an unknown command.
        if (std::strcmp(argv[1], c.name) != 0) continue;
        // Files are only ever replaced whole, so a command stopped here has
        // changed none.
        try {
            return c.run(args);
        } catch (const std::bad_alloc&) {
            // No allocation here: there may be no memory left for one.
            std::fputs("quorvel-cli: not enough memory for this command - no file has been changed\n", stderr);
            return quorvel::cli::kExitError;
        } catch (...) {
            // Any other exception also becomes exit 2, with a message instead of a crash.
            quorvel::cli::PrintError("the command stopped on an internal failure - no file has been changed");
            return quorvel::cli::kExitError;
        }
    }
    // Reached only when no row of the table matched.
    quorvel::cli::PrintError(std::string("unknown command '") + argv[1] + "'");
    PrintUsage(stderr);
    return quorvel::cli::kExitError;
}
