// Runs a shell command for the end-to-end tests and collects its exit code,
// standard output and standard error.
#pragma once

#include <string>

namespace quorvel::testkit {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The command line is passed to /bin/sh; quote arguments with ShellQuote.
CommandResult RunCommand(const std::string& commandLine);
std::string ShellQuote(const std::string& arg);

// Path of the built command-line tool.
std::string CliPath();

}  // namespace quorvel::testkit
