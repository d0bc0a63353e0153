// The subcommands of quorvel-cli. Each lives in its own cmd_*.cpp file.
#pragma once

#include <string>
#include <vector>

namespace quorvel::cli {

using Args = std::vector<std::string>;  // arguments after the subcommand name

// Exit codes shared by the subcommands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;  // the command ran and found a problem
inline constexpr int kExitError = 2;    // bad usage, missing or unreadable input

int RunInfo(const Args& args);
int RunCheck(const Args& args);
int RunDisasm(const Args& args);
int RunAsm(const Args& args);
int RunRoundtrip(const Args& args);
int RunUpdate(const Args& args);
int RunNew(const Args& args);
int RunAir(const Args& args);
int RunView(const Args& args);
int RunExport(const Args& args);
int RunConfig(const Args& args);
int RunSimulators(const Args& args);

}  // namespace quorvel::cli
