// The five simulator releases the shell knows, found at every start in the
// registry (or a Wine prefix's registry) and offered in the main window.
#pragma once

#include <string>
#include <vector>

#include "shell/ports.hpp"

namespace quorvel {

struct SimulatorRow {
    const char* key;          // under HKEY_LOCAL_MACHINE
    const char* folderValue;  // the value that names the program's folder
    const char* exeName;
    const char* shortName;
    const char* caption;
};

// The key every simulator row's key lies under.
inline constexpr const char* kSimulatorKeyRoot = "SOFTWARE\\Microsoft\\Microsoft Games";

// In probe order.
inline constexpr SimulatorRow kSimulatorRows[] = {
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1", "Path", "FltSim98.exe", "FltSim 98",
     "Flight Simulator Classic (FS98)"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Combat Flight Simulator\\1.00", "Path", "COMBATFS.exe", "Combat FS",
     "Combat Flight Simulator"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Combat Flight Simulator\\2.0", "EXE Path", "cfs2.exe", "Combat FS 2",
     "Combat Flight Simulator 2"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0", "Path", "FS2000.exe", "FltSim 2000",
     "Flight Simulator 2000"},
    {"SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0", "EXE Path", "FS2002.exe", "FltSim 2002",
     "Flight Simulator 2002"},
};

struct InstalledSimulator {
    std::string caption;
    std::string shortName;
    std::string exeName;
    std::string folder;  // as this system reaches it, ending in the separator
};

struct SimulatorDetection {
    std::vector<InstalledSimulator> found;  // in probe order
    bool failed = false;  // a folder value missing, empty, not a string or out of reach; a registry error

    // The group is shown when something was found and nothing failed; the
    // last one found is then chosen.
    bool GroupShown() const { return !failed && !found.empty(); }
    int Selected() const { return GroupShown() ? static_cast<int>(found.size()) - 1 : -1; }
};

// Probes the five keys in order; stops at the first failure, keeping what
// was found before it.
SimulatorDetection DetectSimulators(RegistryReader& registry);

inline constexpr const char* kLaunchLead = "Launch ";
inline constexpr const char* kLaunchCaption = "Launch Flight Sim";
inline constexpr const char* kAircraftFolder = "Aircraft";

// The launch button's caption after the detection.
std::string LaunchCaptionAfter(const SimulatorDetection& d);

// The simulator's aircraft folder: its folder + "Aircraft" and the
// separator, the subfolder's name taken as it exists when only its case
// differs.
std::string AircraftFolderOf(const std::string& simulatorFolder);

// The Wine prefix the simulators are looked for in: $WINEPREFIX, else
// ~/.wine.
std::string WinePrefixFolder();

}  // namespace quorvel
