// What the shell keeps between runs: two folders in the settings file
// "Quorvel.ini", and the editor's path as one value of the settings store.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr const char* kSettingsFileName = "Quorvel.ini";
inline constexpr const char* kAssemblerSection = "[Assembler]";
inline constexpr const char* kSourcePathSection = "[SourcePath]";
inline constexpr const char* kEditorKey = "SOFTWARE\\KOVA Systems\\Quorvel";
inline constexpr const char* kEditorValueName = "Editor Path/Name";
inline constexpr std::size_t kMaxFolderLength = 255;

// The settings of one run, held by the main window.
struct ShellSettings {
    std::string programDir;    // the program's folder
    std::string assemblerDir;  // folder of Scasm.exe / ScFree.exe
    std::string sourceDir;     // where the source dialogs start
    std::string simulatorDir;  // the chosen simulator's folder; empty when none
    std::string editorPath;    // the user's editor program
    std::string settingsFile;        // the settings file read at start-up
    std::string settingsFileToSave;  // where the configuration window saves it
};

// The first 255 characters of a path.
std::string CutPath(const std::string& path);

// A folder as the settings hold it: cut to 255 characters, the separator
// appended when they do not end in one (an empty text gives the separator
// alone). The characters are kept: a 255-character folder without the
// separator is held as 256 characters, never with its last one lost.
std::string FolderSetting(const std::string& text);

struct SettingsFileContent {
    enum class Status {
        Read,     // both folders read
        Missing,  // no such file
        Invalid,  // its first line is not exactly "[Assembler]"
        Failed,   // it exists but could not be read: `error` says why
    };
    Status status = Status::Missing;
    std::string assemblerDir;
    std::string sourceDir;
    std::string error;
};

// The four lines: "[Assembler]", the assembler folder, any line, the source
// folder; lines end in CR LF (a lone LF or CR is taken too), a missing line
// reads as empty, lines after the fourth are ignored.
SettingsFileContent ParseSettingsText(std::string_view text);
SettingsFileContent ReadSettingsFile(const std::string& path);

// The whole file as written: four lines, each ended by CR LF; both folders
// go through FolderSetting.
std::string SettingsFileText(const std::string& assemblerDir, const std::string& sourceDir);

// Replaces the file with SettingsFileText; false with `error` saying why
// (the old file is then unchanged).
bool SaveSettingsFile(const std::string& path, const std::string& assemblerDir, const std::string& sourceDir,
                      std::string& error);

// Where the settings file is read from and saved to. Normally beside the
// program. A program folder that cannot be written (an installed program
// under a system folder) sends the saving to the user's configuration
// folder; the file is then read from there, or, until one has been saved
// there, from beside the program.
struct SettingsFilePlace {
    std::string readPath;
    std::string savePath;
};
SettingsFilePlace PlaceSettingsFile(const std::string& programDir, const std::string& userConfigDir,
                                    bool programDirWritable);

// The program's own folder inside the user's configuration folder, ending
// in the separator; empty when the system names none.
std::string QuorvelConfigFolder();

}  // namespace quorvel
