/*
 * Implements the simulators subcommand. It reads the system registry through
 * MakeSystemRegistryReader, runs DetectSimulators over it, and prints the simulators found, the
 * selected one and the launch caption as text or JSON. Each folder goes through CutPath before it
 * is printed and before the aircraft folder is derived from it. A failed detection still prints
 * whatever was found, then adds an error and gives exit 1.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "shell/settings.hpp"
#include "shell/simulators.hpp"
#include "shell/system_ports.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli simulators [--json]\n"
    "\n"
    "Lists the flight simulators Quorvel finds at its start, in the order it\n"
    "looks for them (FS98, CFS, CFS2, FS2000, FS2002): each one's caption,\n"
    "program, folder and aircraft folder. The last one found is the one the\n"
    "program preselects. On Windows they are read from the registry; elsewhere\n"
    "from the Wine prefix's system.reg ($WINEPREFIX, default ~/.wine), with\n"
    "the folders as the paths behind the prefix's drives.\n"
    "\n"
    "  --json   one JSON object: simulators (caption, shortName, exeName,\n"
    "           folder, aircraftFolder), selected (index or null), groupShown,\n"
    "           launchCaption\n"
    "\n"
    "exit status: 0 done (also when none is found), 1 a simulator's key has a\n"
    "folder value that is missing, empty, not a string or out of reach (the\n"
    "program then hides the list), 2 bad usage\n";

int SimulatorsCommand(Args& args) {
    bool json = TakeFlag(args, "--json");
    if (auto status = UsageError(args, 0, kHelp)) return *status;

    auto registry = MakeSystemRegistryReader();
    SimulatorDetection d = DetectSimulators(*registry);
    // A negative index means none is selected: it becomes null in the JSON, and no text row gets
    // the star.
    const int selected = d.Selected();
    if (json) {
        std::string list;
        for (const auto& s : d.found) {
            // A separator goes before every entry but the first.
            if (!list.empty()) list += ", ";
            list += "{\"caption\": " + JsonString(s.caption) + ", \"shortName\": " + JsonString(s.shortName) +
                    ", \"exeName\": " + JsonString(s.exeName) + ", \"folder\": " + JsonString(CutPath(s.folder)) +
                    ", \"aircraftFolder\": " + JsonString(AircraftFolderOf(CutPath(s.folder))) + "}";
        }
        // The temporary from std::to_string lives until the end of the full expression, so its
        // c_str stays valid for the printf call.
        std::printf("{\"simulators\": [%s], \"selected\": %s, \"groupShown\": %s, \"launchCaption\": %s}\n",
                    list.c_str(), selected < 0 ? "null" : std::to_string(selected).c_str(),
                    d.GroupShown() ? "true" : "false", JsonString(LaunchCaptionAfter(d)).c_str());
    } else {
        for (std::size_t i = 0; i < d.found.size(); ++i) {
            const auto& s = d.found[i];
            // The selected entry is marked '*'. The program line is the cut folder followed
            // directly by exeName, with no separator added between them.
            std::printf("%c %s\n    program: %s%s\n    aircraft folder: %s\n",
                        static_cast<int>(i) == selected ? '*' : ' ', s.caption.c_str(), CutPath(s.folder).c_str(),
                        s.exeName.c_str(), AircraftFolderOf(CutPath(s.folder)).c_str());
        }
        // Printed only for an empty list without a failure; a failure gets its own error below
        // instead.
        if (d.found.empty() && !d.failed) std::printf("no simulator found\n");
        std::printf("launch button: %s\n", LaunchCaptionAfter(d).c_str());
    }
    if (d.failed) {
        PrintError("a simulator's folder value is missing, empty, not a string or out of reach: the list is hidden");
        return kExitProblem;
    }
    return kExitOk;
}

}  // namespace

int RunSimulators(const Args& args) { return RunWithHelp(args, kHelp, SimulatorsCommand); }

}  // namespace quorvel::cli
