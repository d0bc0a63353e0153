/*
 * Reads and writes the four-line settings file and chooses where it is read and saved. Both
 * folders go through FolderSetting on reading and on writing, so they are cut to the length limit
 * and always end in a separator. PlaceSettingsFile only picks the paths, which ReadSettingsFile
 * and SaveSettingsFile then use.
 */
#include "shell/settings.hpp"

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "shell/text_lines.hpp"

namespace quorvel {

// substr with a count past the end returns the whole string, so short paths and empty paths come
// back unchanged.
std::string CutPath(const std::string& path) { return path.substr(0, kMaxFolderLength); }

std::string FolderSetting(const std::string& text) {
    std::string folder = CutPath(text);
    if (!folder.empty() && IsPathSeparator(folder.back())) return folder;
    // A folder of exactly 255 characters without a separator loses its last character to the
    // separator, so the result stays at 255.
    if (folder.size() == kMaxFolderLength) folder.pop_back();
    return folder + PathSeparator();
}

SettingsFileContent ParseSettingsText(std::string_view text) {
    SettingsFileContent c;
    auto lines = SplitLines(text);
    // resize pads missing lines with empty strings and drops any past the fourth. The third line
    // is never read.
    lines.resize(4);  // a missing line reads as empty
    // The first line must match exactly, including case and spaces.
    if (lines[0] != kAssemblerSection) {
        c.status = SettingsFileContent::Status::Invalid;
        return c;
    }
    c.status = SettingsFileContent::Status::Read;
    c.assemblerDir = FolderSetting(lines[1]);
    c.sourceDir = FolderSetting(lines[3]);
    return c;
}

SettingsFileContent ReadSettingsFile(const std::string& path) {
    SettingsFileContent c;
    // A file that does not exist returns the default status Missing without any read being
    // attempted.
    if (!FileExists(path)) return c;
    std::string reason;
    auto text = ReadTextFile(path, &reason);
    if (!text) {
        c.status = SettingsFileContent::Status::Failed;
        c.error = "Cannot read the settings file " + path + ": " + reason;
        return c;
    }
    return ParseSettingsText(*text);
}

std::string SettingsFileText(const std::string& assemblerDir, const std::string& sourceDir) {
    return std::string(kAssemblerSection) + "\r\n" + FolderSetting(assemblerDir) + "\r\n" + kSourcePathSection +
           "\r\n" + FolderSetting(sourceDir) + "\r\n";
}

bool SaveSettingsFile(const std::string& path, const std::string& assemblerDir, const std::string& sourceDir,
                      std::string& error) {
    std::string folder = FolderOf(path);
    std::string reason;
    // The folder is created first, and short-circuiting skips the write when that fails. Either
    // failure's reason fills `error`.
    if ((!folder.empty() && !CreateDirectoryIfMissing(folder, &reason)) ||
        !WriteFileAtomically(path, SettingsFileText(assemblerDir, sourceDir), &reason)) {
        error = "Cannot save the settings file " + path + ": " + reason;
        return false;
    }
    return true;
}

SettingsFilePlace PlaceSettingsFile(const std::string& programDir, const std::string& userConfigDir,
                                    bool programDirWritable) {
    std::string beside = WithTrailingSeparator(programDir) + kSettingsFileName;
    // The file stays beside the program when that folder can be written, or when there is no user
    // folder to turn to.
    if (programDirWritable || userConfigDir.empty()) return {beside, beside};
    std::string own = WithTrailingSeparator(userConfigDir) + kSettingsFileName;
    // The file is read from the user copy once it exists, or when there is none beside the program
    // either; saving always goes to the user copy.
    return {FileExists(own) || !FileExists(beside) ? own : beside, own};
}

std::string QuorvelConfigFolder() {
    std::string base = UserConfigFolder();
    // An empty base is returned as is, so callers can tell that the system names no configuration
    // folder.
    return base.empty() ? base : WithTrailingSeparator(base + "Quorvel");
}

}  // namespace quorvel
