/*
 * Implements the roundtrip subcommand. It collects model paths from files and from recursively
 * searched folders. Each model then runs through RunRoundTrip in its own freshly emptied scratch
 * folder, and one line is printed per model while identical, different and failed results are
 * counted. A scratch folder is removed afterwards only for an identical model, and only without
 * --keep. The exit status is 0 only when every model came back identical.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/platform.hpp"
#include "shell/round_trip.hpp"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quorvel::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelp =
    "usage: quorvel-cli roundtrip PATH... [--mode standard|master|macro] [--keep]\n"
    "\n"
    "For every model (a PATH that is a folder is searched recursively for .mdl\n"
    "files): writes its listing in a scratch folder, assembles the listing and\n"
    "compares the code that comes back with the model's code block. Prints one\n"
    "line per model, 'identical', the first differing offset with the\n"
    "instruction there, or the step that failed and why, then a summary.\n"
    "\n"
    "  --mode M   the listing to test: standard (default), master (compares the\n"
    "             entry code and the full-resolution code) or macro (the main code)\n"
    "  --keep     keep every scratch folder (those of differing or failed models\n"
    "             are always kept)\n"
    "\n"
    "exit status: 0 all identical, 1 some different or failed, 2 bad usage or no\n"
    "models found\n";

// The extension is compared after lowering its case, so ".MDL" and ".Mdl" match as well.
bool IsModelFile(const fs::path& p) {
    std::string ext = PathText(p.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mdl";
}

// bad is set, and never cleared, for any path that is neither a folder nor a regular file. Models
// from the other paths are still returned.
std::vector<std::string> CollectModels(const std::vector<std::string>& paths, bool& bad) {
    std::vector<std::string> models;
    for (const auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(NativePath(p), ec)) {
            std::vector<std::string> found;
            // Iteration stops silently at the first error and keeps the files found so far;
            // folders without permission are skipped.
            for (auto it = fs::recursive_directory_iterator(NativePath(p), fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec) && IsModelFile(it->path())) found.push_back(PathText(it->path()));
            // Files found in a folder are sorted, so the output order does not depend on directory
            // order. Files named directly keep their argument order.
            std::sort(found.begin(), found.end());
            models.insert(models.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(NativePath(p), ec)) {
            models.push_back(p);
        } else {
            PrintError("no such file or folder: " + p);
            bad = true;
        }
    }
    return models;
}

// The name joins the process id and the model's index, so each model of a run, and each concurrent
// run, gets its own folder.
std::string ScratchFolder(std::size_t index) {
#ifdef _WIN32
    long pid = static_cast<long>(_getpid());
#else
    long pid = static_cast<long>(getpid());
#endif
    // No "." in the folder: the assembler cuts file names at the first one.
    return TemporaryFolder() + "quorvel_roundtrip_" + std::to_string(pid) + "_" + std::to_string(index);
}

int RoundtripCommand(Args& args) {
    bool keep = TakeFlag(args, "--keep");
    bool missing = false;
    auto modeText = TakeOption(args, "--mode", &missing);
    // --mode without a value ends with exit 2 before any other check.
    if (missing) {
        PrintError("--mode needs a value: standard, master or macro");
        return kExitError;
    }
    ListingMode mode = ListingMode::Standard;
    if (modeText) {
        if (*modeText == "master") mode = ListingMode::MultiResMaster;
        else if (*modeText == "macro") mode = ListingMode::MultiResMacro;
        else if (*modeText != "standard") {
            PrintError("unknown mode '" + *modeText + "': standard, master or macro");
            return kExitError;
        }
    }
    // Runs after --keep and --mode have been taken, so any option still left is rejected.
    if (auto bad = UnknownOption(args)) {
        PrintError("unknown option '" + *bad + "'");
        return kExitError;
    }
    // With no PATH at all, the help goes to stderr with exit 2.
    if (args.empty()) {
        std::fputs(kHelp, stderr);
        return kExitError;
    }
    bool bad = false;
    auto models = CollectModels(args, bad);
    // One bad path rejects the whole run, even when other paths named models.
    if (bad) return kExitError;
    if (models.empty()) {
        PrintError("no .mdl files found");
        return kExitError;
    }

    int identical = 0, different = 0, failed = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
        std::string scratch = ScratchFolder(i);
        std::error_code ec;
        // Errors from removing and creating the folder are held in ec and ignored; the round trip
        // runs with the folder as it stands.
        fs::remove_all(NativePath(scratch), ec);
        fs::create_directories(NativePath(scratch), ec);
        RoundTripResult r = RunRoundTrip(models[i], mode, scratch);
        std::string line = models[i] + ": " + DescribeRoundTrip(r);
        bool same = r.outcome == RoundTripResult::Outcome::Identical;
        if (!same) line += " [kept in " + scratch + "]";
        std::printf("%s\n", line.c_str());
        // Flushed per model, so each result shows while later models are still running.
        std::fflush(stdout);
        if (same) ++identical;
        else if (r.outcome == RoundTripResult::Outcome::Different) ++different;
        else ++failed;
        // Only identical models lose their folder, and only without --keep; a differing or failed
        // model's folder is named in its line and left in place.
        if (same && !keep) fs::remove_all(NativePath(scratch), ec);
    }
    std::printf("%d identical, %d different, %d failed\n", identical, different, failed);
    return (different == 0 && failed == 0) ? kExitOk : kExitProblem;
}

}  // namespace

int RunRoundtrip(const Args& args) { return RunWithHelp(args, kHelp, RoundtripCommand); }

}  // namespace quorvel::cli
