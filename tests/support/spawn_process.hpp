// Starts a program without a shell and waits for it, for the tests that run
// several at once, kill them, or measure their memory: its exit code, its
// peak resident memory and what it printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testkit {

struct Spawned {
    int pid = -1;
    std::string outPath, errPath;
};

struct Finished {
    int exitCode = -1;       // -1: killed by a signal
    long peakMemoryKb = 0;   // the largest resident set the process had
    std::string out, err;
};

// argv[0] is the program's path. addressSpaceLimit: the most virtual
// memory the process may take, in bytes.
Spawned Spawn(const std::vector<std::string>& argv, std::optional<std::uint64_t> addressSpaceLimit = std::nullopt);
Finished Wait(const Spawned& process);
void Kill(const Spawned& process);

}  // namespace quorvel::testkit
