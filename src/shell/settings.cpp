#include "shell/settings.hpp"

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "shell/text_lines.hpp"

namespace quorvel {

std::string CutPath(const std::string& path) { return path.substr(0, kMaxFolderLength); }

std::string FolderSetting(const std::string& text) { return WithTrailingSeparator(CutPath(text)); }

SettingsFileContent ParseSettingsText(std::string_view text) {
    SettingsFileContent c;
    auto lines = SplitLines(text);
    lines.resize(4);  // a missing line reads as empty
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
    if (!FileExists(path)) return c;
    // Only the first four lines count, and of each only what a folder can
    // hold: a file of any size costs no more to read.
    constexpr std::size_t kLinesRead = 4;
    std::string text;
    std::size_t lines = 0;
    std::string reason;
    bool read = ForEachLineOfFile(
        path,
        [&](std::string_view line) {
            text.append(line).append("\r\n");
            return ++lines < kLinesRead;
        },
        // Room for all four lines, should they end in lone CRs.
        kLinesRead * (kMaxFolderLength + 2), &reason);
    if (!read) {
        c.status = SettingsFileContent::Status::Failed;
        c.error = "Cannot read the settings file " + path + ": " + reason;
        return c;
    }
    return ParseSettingsText(text);
}

std::string SettingsFileText(const std::string& assemblerDir, const std::string& sourceDir) {
    return std::string(kAssemblerSection) + "\r\n" + FolderSetting(assemblerDir) + "\r\n" + kSourcePathSection +
           "\r\n" + FolderSetting(sourceDir) + "\r\n";
}

bool SaveSettingsFile(const std::string& path, const std::string& assemblerDir, const std::string& sourceDir,
                      std::string& error) {
    std::string folder = FolderOf(path);
    std::string reason;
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
    if (programDirWritable || userConfigDir.empty()) return {beside, beside};
    std::string own = WithTrailingSeparator(userConfigDir) + kSettingsFileName;
    return {FileExists(own) || !FileExists(beside) ? own : beside, own};
}

std::string QuorvelConfigFolder() {
    std::string base = UserConfigFolder();
    return base.empty() ? base : WithTrailingSeparator(base + "Quorvel");
}

}  // namespace quorvel
