/*
 * Runs a program in a forked child with stdout and stderr going to temporary files and stdin from
 * /dev/null. Wait then reaps it with wait4 to get its exit code and peak memory, reads both files
 * and deletes them. Kill only sends SIGKILL, so Wait is still needed afterwards to reap the child
 * and remove its files. On Windows, all three functions do nothing, and Wait returns the defaults.
 */
#include "spawn_process.hpp"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel::testkit {

namespace {
std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

#ifndef _WIN32

Spawned Spawn(const std::vector<std::string>& argv, std::optional<std::uint64_t> addressSpaceLimit) {
    std::random_device rd;
    // A random suffix keeps the output files of processes spawned side by side apart.
    auto base = (std::filesystem::temp_directory_path() / ("quorvel_spawn_" + std::to_string(rd()))).string();
    Spawned s;
    s.outPath = base + ".out";
    s.errPath = base + ".err";
    // If fork fails, pid stays negative, and Wait then skips wait4, leaving exitCode at -1.
    s.pid = fork();
    if (s.pid == 0) {
        int out = open(s.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(s.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        // Exit code 126 marks an output file or /dev/null that would not open, and 127 an execv
        // that failed.
        if (out < 0 || err < 0 || in < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        dup2(in, 0);
        if (addressSpaceLimit) {
            // Both the soft and the hard limit are set, so the child cannot raise its own limit.
            rlimit limit{static_cast<rlim_t>(*addressSpaceLimit), static_cast<rlim_t>(*addressSpaceLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // _exit skips the static destructors, so the child cannot remove the process's temporary
        // folder.
        _exit(127);
    }
    return s;
}

Finished Wait(const Spawned& s) {
    Finished f;
    int status = 0;
    rusage usage{};
    if (s.pid > 0 && wait4(s.pid, &status, 0, &usage) == s.pid) {
        // A death by signal gives -1. ru_maxrss is in kilobytes on Linux.
        f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        f.peakMemoryKb = usage.ru_maxrss;
    }
    f.out = Slurp(s.outPath);
    f.err = Slurp(s.errPath);
    // The error_code overloads keep missing files from throwing.
    std::error_code ec;
    std::filesystem::remove(s.outPath, ec);
    std::filesystem::remove(s.errPath, ec);
    return f;
}

void Kill(const Spawned& s) {
    // The guard matters: kill with -1 would signal every process the user may signal, and 0 the
    // whole process group.
    if (s.pid > 0) kill(s.pid, SIGKILL);
}

#else

Spawned Spawn(const std::vector<std::string>&, std::optional<std::uint64_t>) { return {}; }
Finished Wait(const Spawned&) { return {}; }
void Kill(const Spawned&) {}

#endif

}  // namespace quorvel::testkit
