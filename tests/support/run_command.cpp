/*
 * Runs a shell command with its output sent to files and reads them back. RunCommand sends stdout
 * and stderr to two temporary files under a random name and feeds it an empty stdin. It then reads
 * both files into the result and deletes them. On POSIX, a process that did not exit normally
 * reports -1.
 */
#include "run_command.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace quorvel::testkit {

namespace {
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string ShellQuote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        // A quote inside the argument is closed, escaped and reopened: it's becomes 'it'\''s'.
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

CommandResult RunCommand(const std::string& commandLine) {
    std::random_device rd;
    // A random_device number in the name keeps concurrent runs from sharing files.
    auto tmp = std::filesystem::temp_directory_path() / ("quorvel_cmd_" + std::to_string(rd()));
    auto outPath = tmp.string() + ".out";
    auto errPath = tmp.string() + ".err";
    std::string full = commandLine + " >" + ShellQuote(outPath) + " 2>" + ShellQuote(errPath) + " </dev/null";
    int status = std::system(full.c_str());
    CommandResult r;
#ifndef _WIN32
    // A command ended by a signal reports -1, not a status.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    r.exitCode = status;
#endif
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return r;
}

std::string CliPath() {
#ifdef QUORVEL_BUILD_DIR
    return std::string(QUORVEL_BUILD_DIR) + "/quorvel-cli";
#else
    return "quorvel-cli";
#endif
}

}  // namespace quorvel::testkit
