/*
 * Finds which known simulators are installed by probing the registry rows in order, then turns
 * that result into the launch button's caption; it also builds a simulator's aircraft folder and
 * the Wine prefix path. LaunchCaptionAfter indexes found through Selected(), so it relies on the
 * detection's own rules for when the group is shown.
 */
#include "shell/simulators.hpp"

#include <cstdlib>

#include "common/platform.hpp"
#include "shell/file_names.hpp"
#include "shell/settings.hpp"

namespace quorvel {

SimulatorDetection DetectSimulators(RegistryReader& registry) {
    SimulatorDetection d;
    for (const auto& row : kSimulatorRows) {
        if (!registry.KeyExists(row.key)) continue;
        RegistryString value = registry.ReadString(row.key, row.folderValue);
        if (value.status != RegistryStatus::String || value.text.empty()) {
            d.failed = true;
            return d;
        }
        auto folder = registry.LocalFolder(value.text);
        if (!folder) {
            d.failed = true;
            return d;
        }
        // The folder gets a trailing separator so that file names can be appended to it directly.
        d.found.push_back({row.caption, row.shortName, row.exeName, WithTrailingSeparator(*folder)});
    }
    return d;
}

std::string LaunchCaptionAfter(const SimulatorDetection& d) {
    if (!d.GroupShown()) return kLaunchCaption;
    // Selected() is the last index found, so with two simulators found this reads found[1] and
    // gives "Launch " plus its short name.
    return kLaunchLead + d.found[static_cast<std::size_t>(d.Selected())].shortName;
}

std::string AircraftFolderOf(const std::string& simulatorFolder) {
    return FolderSetting(simulatorFolder + SubfolderIgnoringCase(simulatorFolder, kAircraftFolder));
}

std::string WinePrefixFolder() {
    const char* prefix = std::getenv("WINEPREFIX");
    // An empty WINEPREFIX counts as unset and falls through to the home folder.
    if (prefix && *prefix) return prefix;
    const char* home = std::getenv("HOME");
    return WithTrailingSeparator(home && *home ? home : "") + ".wine";
}

}  // namespace quorvel
